// The levels check: what the game will read of a levels file the player gave the page, as
// `zarvok --check` reports it on the desktop, shown beside the picture. The game plays the file
// whatever the check says.

// The check's statuses (its exit statuses on the desktop).
export const CheckStatus = { clean: 0, warnings: 1, unreadable: 2 };

function reportLines(text) {
  return (text || '').split(/\r?\n/).filter((line) => line.trim() !== '');
}

function withoutName(shownName, line) {
  const prefix = shownName + ':';
  return line.startsWith(prefix) ? line.slice(prefix.length) : line;
}

// The levels check's report sorted for the page. The check writes "NAME:LINE: message" for
// what the game reads (details), "NAME:LINE: warning: message", "NAME:LINE: note: message" and
// "NAME:LINE: error: message" on out, and "NAME: reason" on err when it cannot read the file.
// Each message is {line, text}, line null where the message names none.
export function levelsCheckReport(shownName, status, outText, errText) {
  const report = { status, errors: [], warnings: [], notes: [], details: [] };
  const lists = { error: report.errors, warning: report.warnings, note: report.notes };
  for (const line of reportLines(outText)) {
    const rest = withoutName(shownName, line);
    const message = /^(\d+): (?:(error|warning|note): )?(.*)$/.exec(rest);
    if (!message) report.details.push({ line: null, text: rest.trim() });
    else (lists[message[2]] || report.details).push({ line: Number(message[1]), text: message[3] });
  }
  for (const line of reportLines(errText)) {
    report.errors.push({ line: null, text: withoutName(shownName, line).trim() });
  }
  if (status === CheckStatus.unreadable && report.errors.length === 0)
    report.errors.push({ line: null, text: 'the page cannot read the file' });
  report.clean = report.errors.length === 0 && report.warnings.length === 0;
  return report;
}

// A section of the check with its messages, hidden when it has none.
function fillCheckList(id, messages) {
  const section = document.getElementById(id);
  const list = section.querySelector('ul');
  list.replaceChildren(
    ...messages.map((message) => {
      const item = document.createElement('li');
      if (message.line !== null) {
        const where = document.createElement('span');
        where.className = 'where';
        where.textContent = 'line ' + message.line;
        item.append(where, ' ');
      }
      item.append(message.text);
      return item;
    })
  );
  section.hidden = messages.length === 0;
}

// bridge: runs the game's check; picture: takes the keyboard back when the check is hidden.
export function createLevelsCheck({ bridge, picture }) {
  const check = document.getElementById('levelsCheck');

  // Checks the levels file just written to the game's folder; the game reports back with show.
  function run(shownName) {
    try {
      bridge.checkLevelsFile(shownName, bridge.levelsFileName());
    } catch (error) {
      console.warn('zarvok: cannot check the levels of "' + shownName + '": ' + error);
    }
  }

  function show(shownName, status, out, err) {
    const report = levelsCheckReport(shownName, status, out, err);
    document.getElementById('checkTitle').textContent = 'Levels check of ' + shownName;
    document.getElementById('checkClean').hidden = !report.clean;
    fillCheckList('checkErrors', report.errors);
    fillCheckList('checkWarnings', report.warnings);
    fillCheckList('checkNotes', report.notes);
    fillCheckList('checkDetails', report.details);
    check.hidden = false;
  }

  function hide() {
    check.hidden = true;
  }

  document.getElementById('hideCheck').addEventListener('click', () => {
    hide();
    picture.focus();
  });

  return { run, show, hide };
}
