// The level editor's panel: the page's "Edit levels" asks for the editor, whose form takes the
// game's place on the same levels file; while it is open the touch controls say what they do
// there, and what it saves becomes the game's levels file. The session's first save keeps the
// file as the session found it, as the desktop's FILE.bak.

// What became of a saved levels file (KeptLevels, PageBridge.h).
const KeptLevels = { notWritten: 0, stored: 1, forThisVisit: 2 };

// bridge: whether the game runs; events: the request for the editor goes there; levels: the file
// it edits; touch: its labels; ended: put away for the editor; picture: keeps the keyboard.
export function createEditorPanel({ bridge, events, levels, touch, ended, picture }) {
  const editButton = document.getElementById('editLevels');
  let editing = false;
  let unsaved = false;
  // The levels file as this editing session found it ({ name, bytes }, or null where there was
  // none), and whether a save has kept it yet.
  let sessionOriginal = null;
  let originalKept = false;

  editButton.addEventListener('click', () => {
    if (editing || !bridge.gameRuns()) return;
    ended.hide();
    picture.focus();
    events.post({ type: 'edit' });
  });

  // The game shows the editor (which starts an editing session) or leaves it.
  function show(shown) {
    if (shown) {
      sessionOriginal = levels.current();
      originalKept = false;
    }
    editing = shown;
    levels.holdForEditor(shown);
    editButton.hidden = shown;
    document.body.classList.toggle('editing', shown);
    touch.labelForEditor(shown);
    picture.focus();
  }

  function setUnsaved(changed) {
    unsaved = changed;
  }

  // The session's first save keeps the levels file as the session found it; later saves leave
  // it, so that it stays the author's original. Where the browser could not keep it, the next
  // save tries again; it is offered for this visit all the same.
  function keepSessionOriginal() {
    if (originalKept || !sessionOriginal) return;
    originalKept = levels.keepOriginal(sessionOriginal);
  }

  // What the editor saved: written as the game's levels file (the next game plays it), kept, and
  // offered as a download. Returns what became of it.
  function keepLevels(bytes) {
    if (!levels.write(bytes)) return KeptLevels.notWritten;
    keepSessionOriginal();
    return levels.keepSaved(bytes) ? KeptLevels.stored : KeptLevels.forThisVisit;
  }

  // Leaving the page with changes the editor has not saved asks first.
  window.addEventListener('beforeunload', (event) => {
    if (!editing || !unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });

  return { show, setUnsaved, keepLevels, isEditing: () => editing };
}
