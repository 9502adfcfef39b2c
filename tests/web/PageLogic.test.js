// The page's rules that need no browser, under node: node --test tests/web/
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const logic = require('../../platform/web/PageLogic.js');

test('keys the game reads get their virtual-key codes; others and browser shortcuts none', () => {
  const cases = [
    [{ key: 'Enter' }, 0x0d],
    [{ key: 'Escape' }, 0x1b],
    [{ key: ' ' }, 0x20],
    [{ key: 'PageUp' }, 0x21],
    [{ key: 'PageDown' }, 0x22],
    [{ key: 'ArrowLeft' }, 0x25],
    [{ key: 'ArrowUp' }, 0x26],
    [{ key: 'ArrowRight' }, 0x27],
    [{ key: 'ArrowDown' }, 0x28],
    [{ key: 's' }, 0x53],
    [{ key: 'S', shiftKey: true }, 0x53],
    [{ key: '7' }, 0x37],
    [{ key: 'F5' }, null],
    [{ key: 'Tab' }, null],
    [{ key: 'Shift' }, null],
    [{ key: 'ä' }, null],
    [{ key: 'r', ctrlKey: true }, null],
    [{ key: 'ArrowLeft', altKey: true }, null],
    [{ key: 'w', metaKey: true }, null],
  ];
  for (const [event, code] of cases) assert.strictEqual(logic.virtualKey(event), code, JSON.stringify(event));
});

test('mouse buttons are numbered as the window toolkit numbers them', () => {
  assert.deepStrictEqual([0, 1, 2, 3, 4, 9].map(logic.toolkitButton), [0, 2, 1, 3, 4, 0]);
});

test('a dropped file must be non-empty text of a levels file size', () => {
  const text = (s) => new TextEncoder().encode(s);
  const cases = [
    [text('Timer\r\n15\r\n'), null],
    [text('Zeile mit Umlaut \u00e4\n'), null],
    [new Uint8Array(logic.MaxLevelsFileBytes).fill(0x30), null],
    [new Uint8Array(0), 'the file is empty'],
    [new Uint8Array(logic.MaxLevelsFileBytes + 1).fill(0x30), 'the file is larger than a levels file can be (64 KB)'],
    [Uint8Array.from([0x31, 0x00, 0x32]), 'it is not a text file'],
  ];
  for (const [bytes, problem] of cases) assert.strictEqual(logic.levelsFileProblem(bytes), problem);
  assert.strictEqual(
    logic.levelsFileMessage('x.png', 'it is not a text file'),
    'Cannot play the levels of "x.png": it is not a text file.'
  );
});
