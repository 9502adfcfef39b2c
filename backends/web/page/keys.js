// The keyboard: which keys the game and the level editor read, as virtual-key codes with the
// modifiers held, handed to the game as its key presses; and the page losing the focus, which is
// the game's window losing it.
import { keyboardKeys } from './controls.js';

const NamedKeys = new Map(keyboardKeys.map((named) => [named.key, named.vk]));

const Tab = 0x09;
const CopyKey = 0x43;
const PasteKey = 0x56;
const Numpad0 = 0x60;
const NumpadDecimal = 0x6e;

// The keypad's digits and point with NumLock on (or on a keypad without NumLock), which have
// codes of their own; with NumLock off the browser names them as the keys they stand for.
function keypadKey(event) {
  const oneCharacter = typeof event.key === 'string' && event.key.length === 1;
  const digit = /^Numpad([0-9])$/.exec(event.code || '');
  if (digit && oneCharacter) return Numpad0 + Number(digit[1]);
  if (event.code === 'NumpadDecimal' && oneCharacter) return NumpadDecimal;
  return null;
}

// Letters and digits have the codes of their capital letter and digit characters. Where a
// modifier or the layout makes the key another character (Shift+7 is '&', Option+S is 'ß',
// S on a Cyrillic layout is 'ы'), the physical key tells, as virtual-key codes do.
function letterOrDigitKey(event) {
  if (typeof event.key === 'string' && /^[a-zA-Z0-9]$/.test(event.key))
    return event.key.toUpperCase().charCodeAt(0);
  const physical = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code || '');
  return physical ? (physical[1] || physical[2]).charCodeAt(0) : null;
}

// The minus and the point of the main block (the level editor reads them), by their character,
// wherever the layout puts them; with Shift, which makes them other characters ('_' and '>' on a
// US keyboard), by the physical key.
const PunctuationKeys = new Map([['-', 0xbd], ['.', 0xbe]]);
const ShiftedPunctuationCodes = new Map([['Minus', 0xbd], ['Period', 0xbe]]);
function punctuationKey(event) {
  if (/^Numpad/.test(event.code || '')) return null; // the keypad's minus is none of them
  if (PunctuationKeys.has(event.key)) return PunctuationKeys.get(event.key);
  if (event.shiftKey && ShiftedPunctuationCodes.has(event.code))
    return ShiftedPunctuationCodes.get(event.code);
  return null;
}

// The browser's tab and page shortcuts (close, reload, address bar, new tab, new window, next
// and previous tab, zoom out), with Ctrl, or Cmd on a Mac: the player expects the browser to
// keep them. F5 reloads the page with any modifiers.
const BrowserShortcutKeys = new Set([0x57, 0x52, 0x4c, 0x54, 0x4e, 0x21, 0x22, 0xbd]);
const BrowserKeys = new Set([0x74]);

// In the level editor F5 is its play-test, as the editor's panel says.
function keptByBrowser(event, key, editing) {
  if (BrowserKeys.has(key)) return !editing;
  return Boolean(event.ctrlKey || event.metaKey) && BrowserShortcutKeys.has(key);
}

// Alt+Tab switches to another window: the system's, where it reaches the page at all.
function keptBySystem(event, key) {
  return key === Tab && Boolean(event.altKey);
}

function readableKey(event) {
  if (NamedKeys.has(event.key)) return NamedKeys.get(event.key);
  const keypad = keypadKey(event);
  if (keypad !== null) return keypad;
  const letterOrDigit = letterOrDigitKey(event);
  return letterOrDigit !== null ? letterOrDigit : punctuationKey(event);
}

// The virtual-key code of a key press, or null for a key neither the game nor the level editor
// reads and for the browser's and the system's own keys. Other modifiers are not looked at:
// Ctrl+Space fires, Alt+Left steers. editing: the level editor is open.
export function virtualKey(event, editing = false) {
  const key = readableKey(event);
  if (key === null || keptByBrowser(event, key, editing) || keptBySystem(event, key)) return null;
  return key;
}

// The modifiers held with a key press, as the game's bits (KeyShift, core/toolkit/VirtualKeys.h).
// The Windows key, or Cmd on a Mac, is none of them.
export const KeyShift = { shift: 1, alt: 2, ctrl: 4 };
export function keyShift(event) {
  return (event.shiftKey ? KeyShift.shift : 0) | (event.altKey ? KeyShift.alt : 0) |
    (event.ctrlKey ? KeyShift.ctrl : 0);
}

// Keys a focused control of the page keeps for itself: Enter and Space press it, Tab and
// Shift+Tab move the focus on to the page's next or previous control.
const PageControlKeys = new Set([0x0d, 0x20, Tab]);
export function keptByPageControl(key) {
  return PageControlKeys.has(key);
}

// Hands the game the keys pressed on the page, and the page's losing the focus. box and ended:
// keys typed while the error box or the end of the game shows are theirs; editor: whether the
// level editor is open; a key unlocks the sound and puts the touch controls away.
export function listenToKeys({ events, box, ended, editor, sound, touch }) {
  window.addEventListener('keydown', (event) => {
    if (box.isOpen() || ended.isShown()) return;
    // The code field keeps every key typed into it.
    if (event.target instanceof HTMLInputElement && event.target.type === 'text') return;
    const key = virtualKey(event, editor.isEditing());
    if (key === null) return;
    // Ctrl+V (Cmd+V) is the browser's paste: its paste event hands the text over (links.js).
    if (key === PasteKey && (event.ctrlKey || event.metaKey)) return;
    // Enter and Space press the page's buttons, Tab moves on from them; from the canvas Tab is
    // the game's, which keeps the focus there.
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) {
      if (keptByPageControl(key)) return;
    }
    event.preventDefault();
    sound.unlock();
    touch.show(false);
    // Cmd+C on a Mac copies in the editor as Ctrl+C does elsewhere.
    const copy = key === CopyKey && event.metaKey ? KeyShift.ctrl : 0;
    events.post({ type: 'key', a: key, b: keyShift(event) | copy });
  });

  // The page losing the focus is the window losing it; the game's rules tell whether a loss
  // while its box was open counts.
  function deactivate() {
    events.post({ type: 'deactivate' });
  }
  window.addEventListener('blur', deactivate);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') deactivate();
  });
}
