// Level codes in and out of the page. In: a link opened at #level=CODE (among other parameters of
// the address's '#' part, then at each change of it), the code field in the footer, a paste on
// the page; the game's own reader (LevelLinks.cpp) turns each into a levels file that plays as
// a dropped file does, or into the sentence that says why not. While the level editor is open,
// what is pasted or given to the field goes to the editor's Ctrl+V instead. Out: the editor's
// Ctrl+C, on the browser's clipboard, or on a touch screen the system's share sheet.

// A parameter of an address's '#' part ("#level=CODE&x=y"), or null when it has none.
export function hashParameter(hash, name) {
  const parameters = new URLSearchParams(String(hash || '').replace(/^#/, ''));
  return parameters.has(name) ? parameters.get(name) : null;
}

export function levelInHash(hash) {
  return hashParameter(hash, 'level');
}

// The page's address without its '#' part: where the editor's shared links lead.
export function addressWithoutHash(href) {
  const at = href.indexOf('#');
  return at < 0 ? href : href.slice(0, at);
}

// The page's words for a level or run link it cannot play, with the game's reason.
export function damagedLinkMessage(refusal) {
  return 'This shared link is damaged: ' + refusal + ' The page plays its own levels.';
}

// More than any link holds: the reader refuses it as too long without this much more text.
const MostTextRead = 12000;
const SharedLevelsName = 'shared levels';
const CtrlV = { key: 0x56, shift: 4 };

// bridge: the game's reader; levels: plays a file; box: says why a link is refused; editor:
// whether it is open; events: the editor's Ctrl+V; touch: whether the page is touched.
export function createLevelLinks({ bridge, levels, box, editor, events, touch }) {
  const form = document.getElementById('codeForm');
  const field = document.getElementById('codeField');
  let pasted = null; // the text the editor's next Ctrl+V takes

  // A code or link played as the game's levels: refused in the box, in the reader's words.
  function play(text, refusedAs) {
    if (editor.isEditing()) {
      box.show('Zarvok!', 'The level editor is open: leave it first (Esc).');
      return;
    }
    bridge.started.then(() => {
      const read = bridge.readLevelCode(String(text).slice(0, MostTextRead));
      if (read.refusal) {
        console.error('zarvok: ' + refusedAs(read.refusal));
        box.show('Zarvok!', refusedAs(read.refusal));
        return;
      }
      levels.play(SharedLevelsName, read.bytes);
    });
  }

  function openHash() {
    const code = levelInHash(window.location.hash);
    if (code !== null) play(window.location.href, damagedLinkMessage);
  }

  // Text for the editor's paste: handed over with the Ctrl+V that takes it.
  function pasteIntoEditor(text) {
    pasted = String(text).slice(0, MostTextRead);
    events.post({ type: 'key', a: CtrlV.key, b: CtrlV.shift });
  }

  function give(text) {
    if (editor.isEditing()) pasteIntoEditor(text);
    else play(text, (refusal) => 'Cannot play this code. ' + refusal);
  }

  form.addEventListener('submit', (event) => {
    event.preventDefault();
    if (field.value.trim() === '') return;
    give(field.value);
    field.value = '';
    field.blur();
  });

  // A paste on the page, outside the field: its clipboardData needs no permission.
  document.addEventListener('paste', (event) => {
    if (event.target === field || !event.clipboardData) return;
    event.preventDefault();
    give(event.clipboardData.getData('text/plain'));
  });

  window.addEventListener('hashchange', openHash);
  openHash();

  // The editor's Ctrl+C: the browser's clipboard within the key's gesture, or on a touch screen
  // the share sheet where there is one. 0 copied, 1 shared, 2 no clipboard (PageBridge.h).
  function putClipboard(text) {
    if (touch.isShown() && navigator.share) {
      navigator.share({ text }).catch((error) => console.warn('zarvok: not shared: ' + error));
      return 1;
    }
    if (!navigator.clipboard || !navigator.clipboard.writeText) return 2;
    navigator.clipboard.writeText(text).catch((error) => {
      console.error('zarvok: the level code was not copied: ' + error);
      box.show('Zarvok!', 'The browser did not copy the level code: ' + error.message);
    });
    return 0;
  }

  return {
    putClipboard,
    pastedText: () => pasted,
    takePastedText: () => {
      const text = pasted;
      pasted = null;
      return text;
    },
    pageAddress: () => addressWithoutHash(window.location.href),
  };
}
