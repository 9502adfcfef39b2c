// Challenges: a run shared as a link (#run=CODE), checked by the game before anything plays, its
// seconds to beat and the offer to watch it under the picture, its level played for this visit;
// and the victory of every game offered as a challenge of the player's own ("Share this run").

import { addressWithoutHash, damagedLinkMessage, hashParameter } from './links.js';

// The longest #run= part handed to the game: a link of the game's longest. Longer text is cut
// there, and the game refuses it as too long without reading it.
export const MaxRunLinkLength = 10000;

// The code of the hash's run= parameter (#run=CODE, or among others: #a=1&run=CODE), or null.
export function runCodeOf(hash) {
  const code = hashParameter(hash, 'run');
  return code === null ? null : code.slice(0, MaxRunLinkLength);
}

// The page's link to a run: its own address without its hash, with #run=CODE.
export function runLink(address, code) {
  return addressWithoutHash(String(address)) + '#run=' + code;
}

// What the page says of a victory on the challenge's level, or null when it beat nothing.
export function beatenLine(toBeat, seconds) {
  return seconds < toBeat ? 'You beat it: ' + seconds + ' seconds' : null;
}

// Whether two levels files hold the same bytes.
function sameBytes(a, b) {
  return a.length === b.length && a.every((byte, at) => byte === b[at]);
}

// bridge: hands the code to the game; events: the requests to watch; box: says why a link is
// refused; ended: the end of a game, hidden for the watching; levels: plays the challenge's level;
// editor: no watching while it is open; picture: takes the keyboard.
export function createChallenge({ bridge, events, box, ended, levels, editor, picture }) {
  const panel = document.getElementById('challenge');
  const line = document.getElementById('challengeLine');
  const watchButton = document.getElementById('watchRun');
  const outcome = document.getElementById('challengeOutcome');
  const shareButton = document.getElementById('shareRun');
  const shareStatus = document.getElementById('shareStatus');
  let challenge = null; // { seconds, levels } of the run that held
  let watching = false;
  let offered = null; // the ended game's victory: { seconds, code, refusal }

  // Called by the game before it first reads its levels file.
  function open() {
    const code = runCodeOf(window.location.hash);
    if (code !== null) bridge.openRun(code);
  }

  function holds(seconds, challengeLine, levelsBytes) {
    challenge = { seconds, levels: levelsBytes };
    levels.playForThisVisit("the challenge's level (for this visit)", levelsBytes);
    line.textContent = challengeLine;
    outcome.textContent = '';
    panel.hidden = false;
  }

  function refused(reason) {
    const message = damagedLinkMessage(reason);
    console.error('zarvok: ' + message);
    box.show('Zarvok!', message);
  }

  function showWatching(shown) {
    watching = shown;
    watchButton.textContent = shown ? 'Stop watching' : 'Watch the run';
  }

  // Watching ends the game that runs; the run then plays on the canvas, and a new game on the
  // challenge's level follows it.
  watchButton.addEventListener('click', () => {
    if (!bridge.gameRuns() || editor.isEditing()) return;
    if (watching) {
      ended.restart();
      return;
    }
    ended.hide();
    picture.focus();
    events.post({ type: 'watch' });
  });

  function playedTheChallenge() {
    try {
      return challenge !== null && sameBytes(bridge.readFile(bridge.levelsFileName()), challenge.levels);
    } catch {
      return false;
    }
  }

  function say(text, link) {
    shareStatus.textContent = text;
    if (link) {
      const anchor = document.createElement('a');
      anchor.href = link;
      anchor.textContent = link;
      shareStatus.append(' ', anchor);
    }
    shareStatus.hidden = false;
  }

  // The game that has just ended: a victory is offered to share, and on the challenge's level
  // one in fewer seconds is said.
  function offerRun(run) {
    offered = run.victory ? run : null;
    shareButton.hidden = !run.victory;
    shareStatus.hidden = true;
    if (!run.victory || !playedTheChallenge()) return;
    const beaten = beatenLine(challenge.seconds, run.seconds);
    if (beaten) outcome.textContent = beaten + '. Share this run to challenge back.';
  }

  // The link goes to the system's share sheet where there is one (phones), else to the
  // clipboard; both are asked for within the click, as browsers want.
  function share() {
    if (!offered) return;
    if (!offered.code) {
      say('This run cannot be shared: ' + offered.refusal);
      return;
    }
    const link = runLink(window.location.href, offered.code);
    if (navigator.share) {
      navigator.share({ title: 'Zarvok!', url: link }).then(
        () => say('Link shared'),
        (error) => say(error.name === 'AbortError' ? 'Not shared' : 'The link cannot be shared (' + error.message + '):', link)
      );
    } else if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(link).then(
        () => say('Link copied'),
        (error) => say('The link cannot be copied (' + error.message + '):', link)
      );
    } else {
      say('The browser gives the page no clipboard here:', link);
    }
  }
  shareButton.addEventListener('click', share);

  return { open, holds, refused, showWatching, offerRun };
}
