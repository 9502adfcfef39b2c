// The page's rules that need no browser: which keys the game reads, how mouse buttons are
// numbered, what a gamepad's state is in the game's terms, whether a dropped file can be a levels file, and how the levels check's report is
// sorted for the page, and how the picture's changed areas gather for a display frame. Node runs its
// tests on this file.
var ZarvokPageLogic = (function () {
  'use strict';

  // Virtual-key codes of the named keys the game reads (KeyboardEvent.key). The keypad's keys
  // with NumLock off are named as the keys they stand for (ArrowLeft, PageUp, Enter, Insert,
  // Delete, ...).
  const NamedKeys = new Map([
    ['Enter', 0x0d],
    ['Escape', 0x1b],
    [' ', 0x20],
    ['Spacebar', 0x20],
    ['PageUp', 0x21],
    ['PageDown', 0x22],
    ['ArrowLeft', 0x25],
    ['ArrowUp', 0x26],
    ['ArrowRight', 0x27],
    ['ArrowDown', 0x28],
    // Keys the level editor reads; the game ignores them.
    ['Backspace', 0x08],
    ['Tab', 0x09],
    ['Insert', 0x2d],
    ['Delete', 0x2e],
    ['F5', 0x74],
  ]);

  const Tab = 0x09;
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
  function virtualKey(event, editing = false) {
    const key = readableKey(event);
    if (key === null || keptByBrowser(event, key, editing) || keptBySystem(event, key)) return null;
    return key;
  }

  // The modifiers held with a key press, as the game's bits (KeyShift, core/toolkit/Form.h). The
  // Windows key, or Cmd on a Mac, is none of them.
  const KeyShift = { shift: 1, alt: 2, ctrl: 4 };
  function keyShift(event) {
    return (event.shiftKey ? KeyShift.shift : 0) | (event.altKey ? KeyShift.alt : 0) |
      (event.ctrlKey ? KeyShift.ctrl : 0);
  }

  // Keys a focused control of the page keeps for itself: Enter and Space press it, Tab and
  // Shift+Tab move the focus on to the page's next or previous control.
  const PageControlKeys = new Set([0x0d, 0x20, Tab]);
  function keptByPageControl(key) {
    return PageControlKeys.has(key);
  }

  // Mouse buttons numbered as the window toolkit does (0 left, 1 right, 2 middle, 3 and 4
  // extra) from the browser's numbering (0 main, 1 middle, 2 secondary, 3 back, 4 forward).
  const ToolkitButtons = [0, 2, 1, 3, 4];
  function toolkitButton(domButton) {
    const button = ToolkitButtons[domButton];
    return button === undefined ? 0 : button;
  }

  // The button a drag is made with, in the toolkit's numbers, from the buttons a pointer event
  // says are held (bit 0 main or a finger, bit 1 secondary, bit 2 middle); the main one first.
  // null when none is held.
  const HeldButtons = [{ bit: 1, button: 0 }, { bit: 2, button: 1 }, { bit: 4, button: 2 }];
  function heldButton(buttons) {
    const held = HeldButtons.find((candidate) => (buttons & candidate.bit) !== 0);
    return held ? held.button : null;
  }

  // What a touch control does with its key (zarvok_touch_key's codes).
  const TouchAction = { press: 0, hold: 1, release: 2 };

  // The game's buttons (PadButton, core/controls/Gamepads.h: bit n for button n) by their index in the
  // browser's standard gamepad mapping. Which key each gives is the game's to say.
  const PadButtonOfIndex = new Map([
    [0, 0], // A
    [1, 1], // B
    [2, 2], // X
    [3, 3], // Y
    [8, 4], // Back
    [9, 5], // Start
    [4, 6], // left shoulder
    [5, 7], // right shoulder
    [12, 8], // D-pad up
    [13, 9], // D-pad down
    [14, 10], // D-pad left
    [15, 11], // D-pad right
  ]);

  // An axis of -1..1 as the game reads it, -32768..32767; anything else counts as the centre.
  function axisValue(value) {
    if (typeof value !== 'number' || !Number.isFinite(value)) return 0;
    const clamped = Math.max(-1, Math.min(1, value));
    return Math.round(clamped < 0 ? clamped * 32768 : clamped * 32767);
  }

  function buttonPressed(button) {
    if (typeof button === 'number') return button > 0.5;
    return Boolean(button && button.pressed);
  }

  // A gamepad's state (the Gamepad API's, standard mapping) as the game reads it: the buttons
  // held as a mask of PadButton bits, and the left stick (y grows downwards, as the API's does).
  function padReading(gamepad) {
    let buttons = 0;
    const pressed = (gamepad && gamepad.buttons) || [];
    PadButtonOfIndex.forEach((bit, index) => {
      if (buttonPressed(pressed[index])) buttons |= 1 << bit;
    });
    const axes = (gamepad && gamepad.axes) || [];
    return { buttons, x: axisValue(axes[0]), y: axisValue(axes[1]) };
  }

  function sameReading(a, b) {
    return a.buttons === b.buttons && a.x === b.x && a.y === b.y;
  }

  // A reading with no button held and the stick short of a direction: a gamepad lying idle,
  // which does not count as the player using it. (The game's press threshold, HeldKeys.h.)
  const StickPressThreshold = 16000;
  function idleReading(reading) {
    return reading.buttons === 0 && Math.abs(reading.x) < StickPressThreshold &&
      Math.abs(reading.y) < StickPressThreshold;
  }

  // A levels file is a few kilobytes of plain text; this is far more than twelve levels need.
  const MaxLevelsFileBytes = 64 * 1024;

  // Why the bytes of a dropped file cannot be a levels file, or null when they can.
  function levelsFileProblem(bytes) {
    if (bytes.length === 0) return 'the file is empty';
    if (bytes.length > MaxLevelsFileBytes)
      return 'the file is larger than a levels file can be (' + MaxLevelsFileBytes / 1024 + ' KB)';
    if (bytes.indexOf(0) >= 0) return 'it is not a text file';
    return null;
  }

  // The page's message for a file that cannot be played.
  function levelsFileMessage(fileName, problem) {
    return 'Cannot play the levels of "' + fileName + '": ' + problem + '.';
  }

  // The player's levels file as the browser's storage keeps it: its name and its bytes, one
  // character per byte. A stored text that is damaged, or holds what no levels file can be,
  // gives null.
  function storedLevels(name, bytes) {
    let data = '';
    for (let at = 0; at < bytes.length; at += 0x8000)
      data += String.fromCharCode.apply(null, Array.from(bytes.subarray(at, at + 0x8000)));
    return JSON.stringify({ version: 1, name: String(name), data });
  }

  function levelsFromStore(text) {
    let kept;
    try {
      kept = JSON.parse(text);
    } catch (error) {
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

  // The check's statuses (its exit statuses on the desktop).
  const CheckStatus = { clean: 0, warnings: 1, unreadable: 2 };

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
  function levelsCheckReport(shownName, status, outText, errText) {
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

  // ---- The picture's changed areas, gathered for the next display frame ----
  // Two areas whose union holds at most this many pixels more than they do are copied as one.
  const MergeSlackPixels = 1024;
  // Past this many separate areas, the frame copies their union.
  const MaxSeparateAreas = 32;

  function areaPixels(area) {
    return (area.right - area.left) * (area.bottom - area.top);
  }

  function union(first, second) {
    return {
      left: Math.min(first.left, second.left),
      top: Math.min(first.top, second.top),
      right: Math.max(first.right, second.right),
      bottom: Math.max(first.bottom, second.bottom),
    };
  }

  // Adds an area ({left, top, right, bottom}) to those waiting: it takes in the waiting areas it
  // overlaps or lies close to, so that the same place drawn again is copied once; areas far apart
  // stay apart, so that a frame copies little more than what changed.
  function gatherArea(areas, area) {
    let gathered = area;
    for (let index = areas.length - 1; index >= 0; --index) {
      const merged = union(areas[index], gathered);
      if (areaPixels(merged) > areaPixels(areas[index]) + areaPixels(gathered) + MergeSlackPixels) continue;
      gathered = merged;
      areas.splice(index, 1);
      index = areas.length; // the grown area may now reach areas passed over
    }
    areas.push(gathered);
    if (areas.length > MaxSeparateAreas) areas.splice(0, areas.length, areas.reduce(union));
  }

  return {
    virtualKey, keyShift, KeyShift, keptByPageControl,
    toolkitButton, heldButton, TouchAction, padReading, sameReading, idleReading, levelsFileProblem, levelsFileMessage, MaxLevelsFileBytes,
    storedLevels, levelsFromStore, CheckStatus, levelsCheckReport, gatherArea, MaxSeparateAreas,
  };
})();

if (typeof module === 'object' && module.exports && typeof Module === 'undefined')
  module.exports = ZarvokPageLogic;
