// The page's rules that need no browser, under node: node --test tests/backends/web/
import test from 'node:test';
import assert from 'node:assert';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

// The page's modules as the build gathers them, with the controls it writes (build-web/page/).
const PageModules = process.env.ZARVOK_PAGE_MODULES;
if (!PageModules) {
  throw new Error('ZARVOK_PAGE_MODULES names no folder: run these tests with ctest --test-dir build-web');
}
const pageModule = (name) => pathToFileURL(path.join(PageModules, name)).href;
const { padReading, sameReading, idleReading } = await import(pageModule('controllers.js'));
const { EventCode, createEventQueue } = await import(pageModule('loop/events.js'));
const { createFrameClock } = await import(pageModule('loop/frames.js'));
const { virtualKey, keyShift, KeyShift, keptByPageControl } = await import(pageModule('keys.js'));
const {
  MaxLevelsFileBytes, levelsFileProblem, levelsFileMessage, storedLevels, levelsFromStore,
} = await import(pageModule('levels.js'));
const { CheckStatus, levelsCheckReport } = await import(pageModule('levelsCheck.js'));
const { panelSays } = await import(pageModule('drawing.js'));
const { MaxRunLinkLength, runCodeOf, runLink, beatenLine } = await import(pageModule('sharing/challenge.js'));
const { damagedLinkMessage } = await import(pageModule('sharing/links.js'));
const {
  MaxSeparateAreas, gatherArea, toolkitButton, heldButton, keptSetting, keepSetting,
} = await import(pageModule('picture.js'));

const here = path.dirname(fileURLToPath(import.meta.url));

// The key table every backend is tested against: physical key, modifiers, game key, kept by.
const GameKeysFile = path.join(here, '..', '..', 'input', 'game-keys.txt');

function gameKeyRows() {
  return fs
    .readFileSync(GameKeysFile, 'utf8')
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [code, modifiers, gameKey, keptBy] = line.split(/\s+/);
      return { code, modifiers, gameKey, keptBy: keptBy === '-' ? [] : keptBy.split(',') };
    });
}

// KeyboardEvent.key of the keys the table names that are not letters, as the browser reports
// them with NumLock off (the keypad's keys are then arrows, PgUp, PgDn and Enter).
const BrowserKeyNames = new Map([
  ['Space', ' '],
  ['NumpadEnter', 'Enter'],
  ['Numpad2', 'ArrowDown'],
  ['Numpad3', 'PageDown'],
  ['Numpad4', 'ArrowLeft'],
  ['Numpad6', 'ArrowRight'],
  ['Numpad8', 'ArrowUp'],
  ['Numpad9', 'PageUp'],
  ['NumpadAdd', '+'],
  ['Numpad0', 'Insert'],
  ['NumpadDecimal', 'Delete'],
  ['Digit0', '0'],
  ['Digit3', '3'],
  ['Minus', '-'],
  ['Period', '.'],
  ['ShiftLeft', 'Shift'],
  ['ControlLeft', 'Control'],
  ['AltLeft', 'Alt'],
]);
const SameNameKeys =
  /^(Enter|Escape|PageUp|PageDown|Arrow(Left|Up|Right|Down)|F\d+|Tab|Home|Backspace|Insert|Delete)$/;

// The keydown event the browser sends for a physical key with these modifiers held.
function keyEvent(code, modifiers) {
  const held = modifiers === '-' ? [] : modifiers.split('+');
  const event = {
    code,
    ctrlKey: held.includes('Ctrl'),
    altKey: held.includes('Alt'),
    shiftKey: held.includes('Shift'),
    metaKey: held.includes('Meta'),
  };
  const letter = /^Key([A-Z])$/.exec(code);
  if (letter) event.key = event.shiftKey ? letter[1] : letter[1].toLowerCase();
  else if (BrowserKeyNames.has(code)) event.key = BrowserKeyNames.get(code);
  else if (SameNameKeys.test(code)) event.key = code;
  else throw new Error('no browser key for the physical key ' + code + ' in ' + GameKeysFile);
  return event;
}

test('every row of the key table: the game key, none, or nothing where the page keeps it', () => {
  const rows = gameKeyRows();
  assert.ok(rows.length > 0, 'no rows in ' + GameKeysFile);
  for (const row of rows) {
    const expected =
      row.gameKey === 'none' || row.keptBy.includes('page') ? null : parseInt(row.gameKey, 16);
    const event = keyEvent(row.code, row.modifiers);
    assert.strictEqual(virtualKey(event), expected, row.code + ' ' + row.modifiers + ': ' + JSON.stringify(event));
  }
});

test('keys of other layouts and browsers: the physical letter or digit, the old name of Space', () => {
  const cases = [
    [{ key: '7', code: 'Digit7' }, 0x37],
    [{ key: '&', code: 'Digit7', shiftKey: true }, 0x37],
    [{ key: '&', code: 'Digit1' }, 0x31], // the digit row of a French layout
    [{ key: '\u00df', code: 'KeyS', altKey: true }, 0x53], // Option+S on a Mac
    [{ key: '\u044b', code: 'KeyS' }, 0x53], // S on a Cyrillic layout
    [{ key: '\u044b', code: 'KeyS', ctrlKey: true }, 0x53],
    [{ key: '\u0446', code: 'KeyW', ctrlKey: true }, null], // Ctrl+W closes the tab there too
    [{ key: '\u00e4', code: 'Quote' }, null],
    [{ key: 'Dead', code: 'BracketLeft' }, null],
    [{ key: 'Spacebar', code: 'Space' }, 0x20],
    [{ key: 'w', code: 'KeyW', metaKey: true }, null], // Cmd+W on a Mac
    [{ key: 't', code: 'KeyT', ctrlKey: true, shiftKey: true }, null], // reopens a closed tab
    [{ key: 'PageUp', code: 'Numpad9', ctrlKey: true }, null],
    [{ key: 'w', code: 'KeyW', altKey: true }, 0x57],
    [{ key: 'Unidentified' }, null],
  ];
  for (const [event, code] of cases) assert.strictEqual(virtualKey(event), code, JSON.stringify(event));
});

test("with NumLock on the keypad's digits and point are keys of their own, its other keys none", () => {
  const cases = [
    [{ key: '0', code: 'Numpad0' }, 0x60],
    [{ key: '4', code: 'Numpad4' }, 0x64],
    [{ key: '9', code: 'Numpad9', altKey: true }, 0x69],
    [{ key: '.', code: 'NumpadDecimal' }, 0x6e],
    [{ key: ',', code: 'NumpadDecimal' }, 0x6e], // the keypad's point of a German layout
    [{ key: '-', code: 'NumpadSubtract' }, null], // not the minus of the main block
    [{ key: '+', code: 'NumpadAdd' }, null],
    [{ key: 'Clear', code: 'Numpad5' }, null], // NumLock off
  ];
  for (const [event, code] of cases) assert.strictEqual(virtualKey(event), code, JSON.stringify(event));
});

test('the minus and the point by their character, by the physical key where Shift changed it', () => {
  const cases = [
    [{ key: '_', code: 'Minus', shiftKey: true }, 0xbd],
    [{ key: '>', code: 'Period', shiftKey: true }, 0xbe],
    [{ key: '-', code: 'Slash' }, 0xbd], // the minus of a German layout
    [{ key: '.', code: 'Comma', shiftKey: true }, 0xbe], // the point of a French layout
    [{ key: '\u00df', code: 'Minus' }, null], // a German layout's sharp s where US has the minus
    [{ key: '-', code: 'Digit6' }, 0x36], // a French layout's digit key, a digit as on Windows
    [{ key: '-', code: 'Minus', ctrlKey: true }, null], // the browser's zoom out
    [{ key: '-', code: 'Minus', metaKey: true }, null],
    [{ key: '-', code: 'Minus', altKey: true }, 0xbd],
  ];
  for (const [event, code] of cases) assert.strictEqual(virtualKey(event), code, JSON.stringify(event));
});

test('the browser keeps F5 with any modifiers, the system Alt+Tab with any others', () => {
  const cases = [
    [{ key: 'F5', code: 'F5', ctrlKey: true }, null],
    [{ key: 'F5', code: 'F5', shiftKey: true }, null],
    [{ key: 'Tab', code: 'Tab', altKey: true, shiftKey: true }, null],
    [{ key: 'Tab', code: 'Tab', ctrlKey: true, shiftKey: true }, 0x09],
    [{ key: 'Backspace', code: 'Backspace', ctrlKey: true }, 0x08],
    [{ key: 'Delete', code: 'Delete', shiftKey: true }, 0x2e],
  ];
  for (const [event, code] of cases) assert.strictEqual(virtualKey(event), code, JSON.stringify(event));
});

test("in the level editor F5 is the editor's play-test; the browser keeps its other shortcuts", () => {
  const cases = [
    [{ key: 'F5', code: 'F5' }, 0x74],
    [{ key: 'F5', code: 'F5', ctrlKey: true }, 0x74],
    [{ key: 's', code: 'KeyS', ctrlKey: true }, 0x53],
    [{ key: 'w', code: 'KeyW', ctrlKey: true }, null],
    [{ key: 'Tab', code: 'Tab', altKey: true }, null],
  ];
  for (const [event, code] of cases)
    assert.strictEqual(virtualKey(event, true), code, JSON.stringify(event));
});

test('a key press tells the game of Shift, Alt and Ctrl held with it, not of Cmd or the Windows key', () => {
  const { shift, alt, ctrl } = KeyShift;
  assert.deepStrictEqual([shift, alt, ctrl], [1, 2, 4], "the game's bits (core/toolkit/Form.h)");
  const cases = [
    [{}, 0],
    [{ shiftKey: true }, shift],
    [{ altKey: true }, alt],
    [{ ctrlKey: true }, ctrl],
    [{ ctrlKey: true, altKey: true }, ctrl | alt],
    [{ shiftKey: true, altKey: true, ctrlKey: true }, shift | alt | ctrl],
    [{ metaKey: true }, 0],
  ];
  for (const [held, bits] of cases) {
    const event = { key: 'z', code: 'KeyZ', ...held };
    assert.strictEqual(keyShift(event), bits, JSON.stringify(held));
  }
});

test("a focused control of the page keeps Enter and Space, which press it, and Tab, which moves on", () => {
  for (const key of [0x0d, 0x20, 0x09]) assert.ok(keptByPageControl(key), key.toString(16));
  for (const key of [0x1b, 0x26, 0x08, 0x2e, 0x53]) assert.ok(!keptByPageControl(key), key.toString(16));
});

test('mouse buttons are numbered as the window toolkit numbers them', () => {
  assert.deepStrictEqual([0, 1, 2, 3, 4, 9].map(toolkitButton), [0, 2, 1, 3, 4, 0]);
});

test('a drag is made with the main button first, then the secondary, then the middle', () => {
  const cases = [[0, null], [1, 0], [2, 1], [4, 2], [3, 0], [6, 1], [8, null], [16, null]];
  for (const [buttons, button] of cases) assert.strictEqual(heldButton(buttons), button, String(buttons));
});

test('a dropped file must be non-empty text of a levels file size', () => {
  const text = (s) => new TextEncoder().encode(s);
  const cases = [
    [text('Timer\r\n15\r\n'), null],
    [text('Zeile mit Umlaut \u00e4\n'), null],
    [new Uint8Array(MaxLevelsFileBytes).fill(0x30), null],
    [new Uint8Array(0), 'the file is empty'],
    [new Uint8Array(MaxLevelsFileBytes + 1).fill(0x30), 'the file is larger than a levels file can be (64 KB)'],
    [Uint8Array.from([0x31, 0x00, 0x32]), 'it is not a text file'],
  ];
  for (const [bytes, problem] of cases) assert.strictEqual(levelsFileProblem(bytes), problem);
  assert.strictEqual(
    levelsFileMessage('x.png', 'it is not a text file'),
    'Cannot play the levels of "x.png": it is not a text file.'
  );
});

test("the player's levels file round-trips through the browser's storage, every byte value kept", () => {
  const everyByte = Uint8Array.from({ length: 255 }, (_, at) => at + 1);
  const big = new Uint8Array(MaxLevelsFileBytes).fill(0x31);
  for (const bytes of [everyByte, big, new TextEncoder().encode('Timer\r\n15\r\n')]) {
    const kept = levelsFromStore(storedLevels('Jörg levels.txt', bytes));
    assert.strictEqual(kept.name, 'Jörg levels.txt');
    assert.deepStrictEqual(Array.from(kept.bytes), Array.from(bytes));
  }
});

test('a damaged or foreign stored levels file gives nothing', () => {
  const cases = [
    '',
    'not json',
    'null',
    '{"version": 1, "name": "a.txt"}',
    '{"version": 2, "name": "a.txt", "data": "1"}',
    '{"version": 1, "name": 5, "data": "1"}',
    '{"version": 1, "name": "a.txt", "data": ""}',
    '{"version": 1, "name": "a.txt", "data": "1\\u0000"}',
    '{"version": 1, "name": "a.txt", "data": "\\u0100"}',
    JSON.stringify({ version: 1, name: 'a.txt', data: '1'.repeat(MaxLevelsFileBytes + 1) }),
  ];
  for (const text of cases) assert.strictEqual(levelsFromStore(text), null, text);
});

test("the levels check's report is sorted into errors, warnings, notes and details", () => {
  const { clean, warnings, unreadable } = CheckStatus;
  const cases = [
    {
      what: 'a clean file',
      report: ['my:levels.txt', clean, 'my:levels.txt:2: timer interval: 15 ms\nmy:levels.txt:38: 2 levels\n', ''],
      expected: {
        errors: [], warnings: [], notes: [], clean: true,
        details: [{ line: 2, text: 'timer interval: 15 ms' }, { line: 38, text: '2 levels' }],
      },
    },
    {
      what: 'warnings and notes, in the order of the report, a colon in the message',
      report: [
        'L.TXT', warnings,
        'L.TXT:27: warning: level 2 has no player start; the tank stays where it was\r\n' +
          'L.TXT:4: note: 0,95: the game reads 0\n' +
          'L.TXT:15: level 1: 3 walls\n' +
          'L.TXT:1: warning: the file holds no level: the game plays an empty field\n',
        '',
      ],
      expected: {
        errors: [],
        warnings: [
          { line: 27, text: 'level 2 has no player start; the tank stays where it was' },
          { line: 1, text: 'the file holds no level: the game plays an empty field' },
        ],
        notes: [{ line: 4, text: '0,95: the game reads 0' }],
        details: [{ line: 15, text: 'level 1: 3 walls' }],
        clean: false,
      },
    },
    {
      what: 'errors on out and a reason on err',
      report: ['a b.txt', unreadable, 'a b.txt:3: error: cannot be read\n', 'a b.txt: File not found\n'],
      expected: {
        errors: [{ line: 3, text: 'cannot be read' }, { line: null, text: 'File not found' }],
        warnings: [], notes: [], details: [], clean: false,
      },
    },
    {
      what: 'unreadable with nothing said',
      report: ['x.txt', unreadable, '', ''],
      expected: {
        errors: [{ line: null, text: 'the page cannot read the file' }],
        warnings: [], notes: [], details: [], clean: false,
      },
    },
    {
      what: 'lines of another shape stay whole',
      report: ['x.txt', warnings, 'something else\nx.txt:7: warning: w\n', 'y.txt: odd\n'],
      expected: {
        errors: [{ line: null, text: 'y.txt: odd' }],
        warnings: [{ line: 7, text: 'w' }],
        notes: [],
        details: [{ line: null, text: 'something else' }],
        clean: false,
      },
    },
  ];
  for (const { what, report, expected } of cases) {
    const sorted = levelsCheckReport(...report);
    assert.deepStrictEqual(sorted, { status: report[1], ...expected }, what);
  }
});

// A gamepad as the Gamepad API gives it: buttons by standard index, axes of -1..1.
function gamepad(pressedIndexes, axes = [0, 0]) {
  const buttons = Array.from({ length: 17 }, (_, index) => ({
    pressed: pressedIndexes.includes(index),
    value: pressedIndexes.includes(index) ? 1 : 0,
  }));
  return { buttons, axes };
}

test('a gamepad reading gives each standard button its PadButton bit and scales the left stick', () => {
  // Standard index, PadButton bit (core/controls/Gamepads.h's order).
  const cases = [
    [0, 0, 'A'],
    [1, 1, 'B'],
    [2, 2, 'X'],
    [3, 3, 'Y'],
    [8, 4, 'Back'],
    [9, 5, 'Start'],
    [4, 6, 'left shoulder'],
    [5, 7, 'right shoulder'],
    [12, 8, 'D-pad up'],
    [13, 9, 'D-pad down'],
    [14, 10, 'D-pad left'],
    [15, 11, 'D-pad right'],
  ];
  for (const [index, bit, name] of cases) {
    assert.deepStrictEqual(padReading(gamepad([index])), { buttons: 1 << bit, x: 0, y: 0 }, name);
  }
  // Triggers, stick clicks and the home button are no buttons of the game's.
  assert.strictEqual(padReading(gamepad([6, 7, 10, 11, 16])).buttons, 0);
  assert.strictEqual(padReading(gamepad([0, 9, 15])).buttons, (1 << 0) | (1 << 5) | (1 << 11));
  // The stick: full lean each way, y downwards as the API has it; out-of-range and missing
  // values count as the ends and the centre.
  assert.deepStrictEqual(padReading(gamepad([], [-1, 1])), { buttons: 0, x: -32768, y: 32767 });
  assert.deepStrictEqual(padReading(gamepad([], [0.5, -0.5])), { buttons: 0, x: 16384, y: -16384 });
  assert.deepStrictEqual(padReading(gamepad([], [7, -Infinity])), { buttons: 0, x: 32767, y: 0 });
  assert.deepStrictEqual(padReading(gamepad([], [NaN])), { buttons: 0, x: 0, y: 0 });
  // Older browsers give buttons as plain numbers; a pad with nothing is an idle pad.
  assert.strictEqual(padReading({ buttons: [1, 0, 0.2], axes: [] }).buttons, 1);
  assert.deepStrictEqual(padReading({}), { buttons: 0, x: 0, y: 0 });
  assert.deepStrictEqual(padReading(null), { buttons: 0, x: 0, y: 0 });
});

test('an idle gamepad is one with no button held and the stick short of a direction', () => {
  assert.ok(idleReading(padReading(gamepad([], [0.3, -0.3]))));
  assert.ok(!idleReading(padReading(gamepad([0]))));
  assert.ok(!idleReading(padReading(gamepad([], [0, -0.9]))));
  assert.ok(sameReading(padReading(gamepad([9])), padReading(gamepad([9]))));
  assert.ok(!sameReading(padReading(gamepad([9])), padReading(gamepad([9], [0.6, 0]))));
});

test('changed areas gather for the frame: the same place once, places far apart apart', () => {
  const area = (left, top, right, bottom) => ({ left, top, right, bottom });
  const cases = [
    ['one area', [area(0, 0, 10, 10)], [area(0, 0, 10, 10)]],
    ['the same place drawn twice', [area(5, 5, 45, 45), area(5, 5, 45, 45)], [area(5, 5, 45, 45)]],
    ['an area inside another', [area(0, 0, 40, 40), area(10, 10, 20, 20)], [area(0, 0, 40, 40)]],
    ['a tank moved by a pixel', [area(0, 0, 40, 40), area(1, 0, 41, 40)], [area(0, 0, 41, 40)]],
    ['tanks far apart', [area(0, 0, 40, 40), area(400, 400, 440, 440)], [area(0, 0, 40, 40), area(400, 400, 440, 440)]],
    // The third area takes in the second, and so grown, the first.
    ['an area that bridges two', [area(0, 0, 40, 40), area(60, 0, 100, 40), area(30, 0, 70, 40)], [area(0, 0, 100, 40)]],
  ];
  for (const [name, added, expected] of cases) {
    const areas = [];
    for (const each of added) gatherArea(areas, each);
    assert.deepStrictEqual(areas, expected, name);
  }
});

test('past the most separate areas a frame copies, the waiting areas become their union', () => {
  const areas = [];
  for (let index = 0; index <= MaxSeparateAreas; ++index) {
    gatherArea(areas, { left: index * 100, top: 0, right: index * 100 + 1, bottom: 1 });
  }
  assert.deepStrictEqual(areas, [{ left: 0, top: 0, right: MaxSeparateAreas * 100 + 1, bottom: 1 }]);
});

test('a setting is kept in the browser and read back; where storage throws it is off and nothing fails', () => {
  const kept = new Map();
  const storage = () => ({
    getItem: (key) => (kept.has(key) ? kept.get(key) : null),
    setItem: (key, value) => kept.set(key, value),
    removeItem: (key) => kept.delete(key),
  });
  assert.strictEqual(keptSetting(storage, 'setting'), false);
  keepSetting(storage, 'setting', true);
  assert.strictEqual(keptSetting(storage, 'setting'), true);
  keepSetting(storage, 'setting', false);
  assert.strictEqual(keptSetting(storage, 'setting'), false);
  const refused = () => {
    throw new Error('SecurityError: the browser keeps nothing for this page');
  };
  const full = () => ({
    getItem: refused,
    setItem: refused,
    removeItem: refused,
  });
  for (const broken of [refused, full]) {
    assert.strictEqual(keptSetting(broken, 'setting'), false);
    assert.doesNotThrow(() => keepSetting(broken, 'setting', true));
    assert.doesNotThrow(() => keepSetting(broken, 'setting', false));
  }
});

// A browser whose display frames and timers come when the test says: frame(ms) moves the time on
// and draws a frame; pass(ms) moves it on with no frame (a timer due by then fires).
function fakeBrowser() {
  const browser = {
    time: 1000.4, frames: new Map(), timers: new Map(), nextId: 1, listeners: [], framesAsked: 0,
    performance: { now: () => browser.time },
    document: { hidden: false },
    requestAnimationFrame(callback) {
      browser.framesAsked += 1;
      browser.frames.set(browser.nextId, callback);
      return browser.nextId++;
    },
    cancelAnimationFrame: (id) => browser.frames.delete(id),
    setTimeout(callback, ms) {
      browser.timers.set(browser.nextId, { callback, at: browser.time + ms });
      return browser.nextId++;
    },
    clearTimeout: (id) => browser.timers.delete(id),
    addEventListener: (type, listener) => browser.listeners.push(listener),
    pass(ms) {
      browser.time += ms;
      for (const [id, timer] of [...browser.timers]) {
        if (timer.at > browser.time) continue;
        browser.timers.delete(id);
        timer.callback();
      }
    },
    frame(ms) {
      browser.pass(ms);
      const callbacks = [...browser.frames.values()];
      browser.frames.clear();
      for (const callback of callbacks) callback(browser.time);
    },
    hide(hidden) {
      browser.document.hidden = hidden;
      for (const listener of browser.listeners) listener();
    },
  };
  return browser;
}

// Whether a promise has settled once the jobs queued so far have run.
async function settled(promise) {
  let done = false;
  promise.then(() => {
    done = true;
  });
  await new Promise((resolve) => setImmediate(resolve));
  return done;
}

test("a timed wait ends at the first display frame at or after its time, never before", async () => {
  const browser = fakeBrowser();
  const clock = createFrameClock(browser);
  const wait = clock.after(15); // due at 1015 on the game's whole-millisecond clock
  browser.frame(14); // 1014.4
  assert.strictEqual(await settled(wait.done), false);
  browser.frame(0.6); // 1015.0
  assert.strictEqual(await settled(wait.done), true);
  // Nothing is asked of the browser once nothing waits.
  assert.strictEqual(browser.frames.size + browser.timers.size, 0);
  // A cancelled wait asks for nothing more and never ends.
  const cancelled = clock.after(5);
  cancelled.cancel();
  browser.frame(20);
  assert.strictEqual(await settled(cancelled.done), false);
  assert.strictEqual(browser.frames.size + browser.timers.size, 0);
});

test('in a hidden tab, which draws no frames, a wait ends on a timer at its time', async () => {
  const browser = fakeBrowser();
  const clock = createFrameClock(browser);
  const wait = clock.after(30);
  browser.hide(true); // hidden while it waits: its frame would not come
  assert.strictEqual(browser.frames.size, 0);
  browser.pass(29);
  assert.strictEqual(await settled(wait.done), false);
  browser.pass(1);
  assert.strictEqual(await settled(wait.done), true);
  const paced = clock.nextFrame();
  browser.pass(99);
  assert.strictEqual(await settled(paced), false);
  browser.pass(1);
  assert.strictEqual(await settled(paced), true);
  browser.hide(false);
  const shown = clock.after(10);
  assert.strictEqual(browser.timers.size, 0);
  browser.frame(16);
  assert.strictEqual(await settled(shown.done), true);
});

test("the page's events reach the game in order, a drag waiting last replaced by the next", () => {
  const events = createEventQueue(createFrameClock(fakeBrowser()));
  const drag = (x, y) => ({ type: 'drag', a: 0, b: x, c: y, d: 626, e: 489 });
  events.post({ type: 'key', a: 0x0d, b: KeyShift.shift });
  events.postDrag(drag(1, 1));
  events.postDrag(drag(5, 7));
  events.controlsGave(0);
  events.controlsGave(2);
  events.postDrag(drag(9, 9));
  events.post({ type: 'restart' });
  const taken = [];
  for (let event = events.next(); event !== null; event = events.next()) taken.push(event);
  assert.deepStrictEqual(taken, [
    { code: EventCode.key, values: [0x0d, KeyShift.shift, 0, 0, 0] },
    { code: EventCode.drag, values: [0, 5, 7, 626, 489] },
    { code: EventCode.controls, values: [2, 0, 0, 0, 0] },
    { code: EventCode.drag, values: [0, 9, 9, 626, 489] },
    { code: EventCode.restart, values: [0, 0, 0, 0, 0] },
  ]);
});

test('the game waiting for events wakes at the next one posted, or at the frame once its time is up', async () => {
  const browser = fakeBrowser();
  const events = createEventQueue(createFrameClock(browser));
  const waking = events.waitFor(-1);
  assert.strictEqual(browser.framesAsked, 0, 'a wait with no time asks for no frames');
  events.post({ type: 'deactivate' });
  await waking;
  await events.waitFor(-1); // one is queued already
  assert.strictEqual(events.next().code, EventCode.deactivate);
  await events.waitFor(0);
  const timed = events.waitFor(5);
  browser.frame(16);
  assert.strictEqual(await settled(timed), true);
  assert.strictEqual(events.next(), null);
  // An event ends a timed wait at once, and its frame is no longer asked for.
  const interrupted = events.waitFor(100);
  events.post({ type: 'resize' });
  assert.strictEqual(await settled(interrupted), true);
  assert.strictEqual(browser.frames.size, 0);
});

test("the panel's lines say the level, the lives and the outcome the two lines after the lives hold", () => {
  const read = (lines) => {
    const reading = { outcomeLine: 0 };
    return lines.reduce((says, line) => panelSays(says, reading, line), { outcome: '', lives: '', level: '' });
  };
  const panel = (lives, first, second) => ['Zarvok ! (9)', 'Level: 4', '(PgUp,PgDn)', 'Esc - exit', lives,
    first, second, 'Seconds:', '   12'];
  assert.deepStrictEqual(read(panel('Live: 3', '', '')), { outcome: '', lives: 'Live: 3', level: 'Level: 4' });
  assert.deepStrictEqual(read(panel('Live: 0', 'Game over.', 'Defeat !')),
    { outcome: 'Game over. Defeat !', lives: 'Live: 0', level: 'Level: 4' });
  // A new game clears the outcome; lines elsewhere that look alike change nothing.
  assert.deepStrictEqual(read([...panel('Live: 1', 'Game over.', 'Victory !'), ...panel('Live: 3', '', ''),
    'Game over.', '< Level 2 of 9 >']), { outcome: '', lives: 'Live: 3', level: 'Level: 4' });
});

test("a link's run code: alone or among other parameters, decoded, cut at a link's length", () => {
  const cases = [
    ['#run=ZR1abc', 'ZR1abc'],
    ['#from=chat&run=ZR1abc&x=1', 'ZR1abc'],
    ['run=ZR1-_', 'ZR1-_'],
    ['#run=ZR1%41b', 'ZR1Ab'],
    ['#run=ZR1%zz', 'ZR1%zz'], // left as it is: the game names the character no code has
    ['#run=', ''],
    ['#level=ZL1abc', null],
    ['#xrun=ZR1abc', null],
    ['', null],
    [undefined, null],
  ];
  for (const [hash, code] of cases) assert.strictEqual(runCodeOf(hash), code, String(hash));
  assert.strictEqual(runCodeOf('#run=' + 'A'.repeat(3 * MaxRunLinkLength)).length, MaxRunLinkLength);
});

test("a run's link is the page's address without its hash; a victory beats only fewer seconds", () => {
  assert.strictEqual(runLink('https://example.org/zarvok/#run=OLD&x', 'ZR1new'),
    'https://example.org/zarvok/#run=ZR1new');
  assert.strictEqual(runLink('http://127.0.0.1:8000/games/zarvok/?v=2', 'ZR1a'),
    'http://127.0.0.1:8000/games/zarvok/?v=2#run=ZR1a');
  assert.strictEqual(beatenLine(3, 2), 'You beat it: 2 seconds');
  assert.strictEqual(beatenLine(3, 0), 'You beat it: 0 seconds');
  assert.strictEqual(beatenLine(3, 3), null);
  assert.strictEqual(beatenLine(3, 7), null);
  assert.strictEqual(damagedLinkMessage('This is not a Zarvok! code.'),
    'This shared link is damaged: This is not a Zarvok! code. The page plays its own levels.');
});
