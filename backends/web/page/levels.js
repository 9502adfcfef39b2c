// The levels file the game plays: the shipped one, or one the player gives the page (dropped on
// it or opened) or the level editor saves. The player's own is checked, offered as a download and
// kept in the browser for the next visit, with the file as the last editing session found it.

// A levels file is a few kilobytes of plain text; this is far more than twelve levels need.
export const MaxLevelsFileBytes = 64 * 1024;

// Why the bytes of a dropped file cannot be a levels file, or null when they can.
export function levelsFileProblem(bytes) {
  if (bytes.length === 0) return 'the file is empty';
  if (bytes.length > MaxLevelsFileBytes)
    return 'the file is larger than a levels file can be (' + MaxLevelsFileBytes / 1024 + ' KB)';
  if (bytes.indexOf(0) >= 0) return 'it is not a text file';
  return null;
}

// The page's message for a file that cannot be played.
export function levelsFileMessage(fileName, problem) {
  return 'Cannot play the levels of "' + fileName + '": ' + problem + '.';
}

// The player's levels file as the browser's storage keeps it: its name and its bytes, one
// character per byte. A stored text that is damaged, or holds what no levels file can be,
// gives null.
export function storedLevels(name, bytes) {
  let data = '';
  for (let at = 0; at < bytes.length; at += 0x8000)
    data += String.fromCharCode.apply(null, Array.from(bytes.subarray(at, at + 0x8000)));
  return JSON.stringify({ version: 1, name: String(name), data });
}

export function levelsFromStore(text) {
  let kept;
  try {
    kept = JSON.parse(text);
  } catch {
    return null;
  }
  if (!kept || kept.version !== 1 || typeof kept.name !== 'string' || typeof kept.data !== 'string')
    return null;
  const bytes = new Uint8Array(kept.data.length);
  for (let at = 0; at < kept.data.length; ++at) {
    const code = kept.data.charCodeAt(at);
    if (code > 0xff) return null;
    bytes[at] = code;
  }
  return levelsFileProblem(bytes) ? null : { name: kept.name, bytes };
}

// ---- Kept in the browser for the next visit ----
const StoreKey = 'zarvok.levels';
// The levels file as the last editing session found it: the page's FILE.bak.
const OriginalStoreKey = 'zarvok.levels.bak';

// Keeps a levels file under key for the next visit; false when the browser keeps nothing for
// the page (storage switched off or full): the file then lasts for this visit.
function storeLevels(key, name, bytes) {
  try {
    localStorage.setItem(key, storedLevels(name, bytes));
    return true;
  } catch (error) {
    console.warn('zarvok: the browser cannot keep ' + name + ' for the next visit: ' + error);
    return false;
  }
}

function forgetLevels(key) {
  try {
    localStorage.removeItem(key);
  } catch {
    // Nothing was kept where the browser keeps nothing.
  }
}

// The levels file kept under key, or null. A damaged one is forgotten, with the warning.
function keptLevels(key, damagedWarning) {
  let text = null;
  try {
    text = localStorage.getItem(key);
  } catch {
    return null;
  }
  if (text === null) return null;
  const kept = levelsFromStore(text);
  if (!kept) {
    console.warn('zarvok: ' + damagedWarning);
    forgetLevels(key);
  }
  return kept;
}

function offerDownload(link, name, bytes) {
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
  link.download = name;
}

// bridge: the game's folder and the levels file's name there; box: says why a file is refused;
// ended: a new game plays a file given; levelsCheck: checks it.
export function createLevels({ bridge, box, ended, levelsCheck }) {
  const levelsLink = document.getElementById('downloadLevels');
  const originalLink = document.getElementById('downloadOriginalLevels');
  const originalOffer = document.getElementById('originalLevels');
  const shippedButton = document.getElementById('shippedLevels');
  const picker = document.getElementById('levelsPicker');
  let ownName = null; // the name of the player's levels file the game plays, if any
  let shippedBytes = null; // the shipped levels file, read before the player's replaces it
  let heldByEditor = false; // the level editor has the file open: no other file is taken

  function showName(name) {
    document.getElementById('levelsName').textContent = name;
    shippedButton.hidden = ownName === null;
  }

  function offerLevels(name, bytes) {
    offerDownload(levelsLink, name, bytes);
    levelsLink.hidden = false;
  }

  function offerOriginal(name, bytes) {
    offerDownload(originalLink, name + '.bak', bytes);
    originalOffer.hidden = false;
  }

  // The player's levels file, now in the game's folder: kept, offered as a download, named.
  function keepOwn(name, bytes) {
    ownName = name;
    const stored = storeLevels(StoreKey, name, bytes);
    offerLevels(name, bytes);
    showName(name);
    return stored;
  }

  // A file the page refuses: said in the box and on the console, as the game's errors are.
  function refuse(fileName, problem) {
    const message = levelsFileMessage(fileName, problem);
    console.error('zarvok: ' + message);
    box.show('Zarvok!', message);
  }

  // A file given while the game loads is played once it runs.
  function use(file) {
    if (heldByEditor) {
      refuse(file.name, 'the level editor is open; leave it first (Esc)');
      return;
    }
    file.arrayBuffer().then(
      (buffer) => bridge.started.then(() => play(file.name, new Uint8Array(buffer))),
      (error) => refuse(file.name, 'the browser cannot read it (' + error + ')')
    );
  }

  function play(name, bytes) {
    const problem = levelsFileProblem(bytes);
    if (problem) {
      refuse(name, problem);
      return;
    }
    bridge.writeFile(bridge.levelsFileName(), bytes);
    keepOwn(name, bytes);
    levelsCheck.run(name);
    ended.restart();
  }

  // Called by the game before it reads its levels file: the file the player gave or saved last
  // plays again, and the one the last editing session found is offered. A damaged one is
  // forgotten, and the shipped file plays.
  function restore() {
    try {
      shippedBytes = bridge.readFile(bridge.levelsFileName());
    } catch {
      shippedBytes = null;
    }
    const original = keptLevels(
      OriginalStoreKey,
      'the levels file kept in this browser from before editing is damaged; it is forgotten'
    );
    if (original) offerOriginal(original.name, original.bytes);
    const kept = keptLevels(StoreKey, 'the levels file kept in this browser is damaged; the shipped one plays');
    if (!kept) return;
    bridge.writeFile(bridge.levelsFileName(), kept.bytes);
    ownName = kept.name;
    offerLevels(kept.name, kept.bytes);
    showName(kept.name + ' (kept from your last visit)');
  }

  // Back to the shipped levels: the kept file is forgotten and a new game plays the shipped one.
  function playShipped() {
    if (heldByEditor) {
      box.show('Zarvok!', 'The level editor is open: leave it first (Esc).');
      return;
    }
    forgetLevels(StoreKey);
    if (shippedBytes) bridge.writeFile(bridge.levelsFileName(), shippedBytes);
    ownName = null;
    levelsLink.hidden = true;
    levelsCheck.hide();
    showName(bridge.levelsFileName());
    ended.restart();
  }

  // A levels file played for this visit alone (a challenge's level), written before the game
  // reads it: nothing is kept in the browser, and the player's own file stays kept as it was.
  function playForThisVisit(name, bytes) {
    bridge.writeFile(bridge.levelsFileName(), bytes);
    showName(name);
  }

  // ---- For the level editor ----
  // The levels file as it is now, under the name the player knows ({ name, bytes }), or null
  // where there is none.
  function current() {
    try {
      return { name: ownName || bridge.levelsFileName(), bytes: bridge.readFile(bridge.levelsFileName()) };
    } catch {
      return null;
    }
  }

  // Writes what the editor saved as the game's levels file (the next game plays it); false when
  // the game's folder cannot take it.
  function write(bytes) {
    try {
      bridge.writeFile(bridge.levelsFileName(), bytes);
      return true;
    } catch (error) {
      console.error('zarvok: the levels file cannot be written: ' + error);
      return false;
    }
  }

  // Keeps the saved file, written already, and offers it; false when it lasts for this visit.
  function keepSaved(bytes) {
    return keepOwn(ownName || bridge.levelsFileName(), bytes);
  }

  // Keeps and offers the file as an editing session found it; false when it lasts for this visit.
  function keepOriginal(original) {
    const stored = storeLevels(OriginalStoreKey, original.name, original.bytes);
    offerOriginal(original.name, original.bytes);
    return stored;
  }

  document.getElementById('openLevels').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    if (picker.files.length > 0) use(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const files = event.dataTransfer ? event.dataTransfer.files : null;
    if (files && files.length > 0) use(files[0]);
  });
  shippedButton.addEventListener('click', playShipped);

  return {
    restore,
    play,
    playForThisVisit,
    current,
    write,
    keepSaved,
    keepOriginal,
    holdForEditor: (held) => {
      heldByEditor = held;
    },
  };
}
