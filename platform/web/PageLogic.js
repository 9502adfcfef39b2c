// The page's rules that need no browser: which keys the game reads, how mouse buttons are
// numbered, and whether a dropped file can be a levels file. Node runs its tests on this file.
var ZarvokPageLogic = (function () {
  'use strict';

  // Virtual-key codes of the named keys the game reads (KeyboardEvent.key).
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
  ]);

  // The virtual-key code of a key press, or null for a key the game does not read. Letters and
  // digits have the codes of their capital letter and digit characters. Presses with Ctrl, Alt
  // or Meta belong to the browser (reload, tabs, ...).
  function virtualKey(event) {
    if (event.ctrlKey || event.altKey || event.metaKey) return null;
    if (NamedKeys.has(event.key)) return NamedKeys.get(event.key);
    if (typeof event.key === 'string' && /^[a-zA-Z0-9]$/.test(event.key))
      return event.key.toUpperCase().charCodeAt(0);
    return null;
  }

  // Mouse buttons numbered as the window toolkit does (0 left, 1 right, 2 middle, 3 and 4
  // extra) from the browser's numbering (0 main, 1 middle, 2 secondary, 3 back, 4 forward).
  const ToolkitButtons = [0, 2, 1, 3, 4];
  function toolkitButton(domButton) {
    const button = ToolkitButtons[domButton];
    return button === undefined ? 0 : button;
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

  return { virtualKey, toolkitButton, levelsFileProblem, levelsFileMessage, MaxLevelsFileBytes };
})();

if (typeof module === 'object' && module.exports && typeof Module === 'undefined')
  module.exports = ZarvokPageLogic;
