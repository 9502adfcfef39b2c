// The picture: the game's picture on the page's canvas, copied at the browser's display frames;
// the canvas's size as the game scales it to the stage, and the player's setting for whole-number
// scales only; and a press or a drag on it with the mouse, a pen or a finger.

// ---- The picture's changed areas, gathered for the next display frame ----
// Two areas whose union holds at most this many pixels more than they do are copied as one.
const MergeSlackPixels = 1024;
// Past this many separate areas, the frame copies their union.
export const MaxSeparateAreas = 32;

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
export function gatherArea(areas, area) {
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

// ---- Buttons ----
// Mouse buttons numbered as the window toolkit does (0 left, 1 right, 2 middle, 3 and 4
// extra) from the browser's numbering (0 main, 1 middle, 2 secondary, 3 back, 4 forward).
const ToolkitButtons = [0, 2, 1, 3, 4];
export function toolkitButton(domButton) {
  const button = ToolkitButtons[domButton];
  return button === undefined ? 0 : button;
}

// The button a drag is made with, in the toolkit's numbers, from the buttons a pointer event
// says are held (bit 0 main or a finger, bit 1 secondary, bit 2 middle); the main one first.
// null when none is held.
const HeldButtons = [{ bit: 1, button: 0 }, { bit: 2, button: 1 }, { bit: 4, button: 2 }];
export function heldButton(buttons) {
  const held = HeldButtons.find((candidate) => (buttons & candidate.bit) !== 0);
  return held ? held.button : null;
}

// ---- The setting kept in the browser ----
const WholeScalesKey = 'zarvok.wholeScalesOnly';

// Whether a setting is on as the browser keeps it (storage: a function giving localStorage,
// which throws where the browser keeps nothing for the page); off when nothing can be read.
export function keptSetting(storage, key) {
  try {
    return storage().getItem(key) === 'on';
  } catch {
    return false;
  }
}

// Keeps a setting for the next visit; where the browser keeps nothing it lasts for this one.
export function keepSetting(storage, key, on) {
  try {
    if (on) storage().setItem(key, 'on');
    else storage().removeItem(key);
  } catch {
    // The setting stays on the page until it is closed.
  }
}

// canvas: the game's; events: the queue for the game; box: the error box, which takes the
// pointer while open; sound: unlocked by the first press; clock: the page's frame clock.
export function createPicture({ canvas, events, box, sound, clock }) {
  const stage = document.getElementById('stage');
  const context = canvas.getContext('2d', { alpha: false });

  // The changed areas wait until the game waits (for the next display frame, an event or the box)
  // and are copied onto the canvas then, once: the game's timer can beat twice in a frame, and
  // nothing is copied while nothing changes. Areas far apart are copied apart (see gatherArea):
  // the union of enemies all over the field would copy most of the picture at every frame.
  // picture: the latest { width, height, rgba }.
  const pending = { picture: null, areas: [] };

  function showArea(area, picture) {
    pending.picture = picture;
    gatherArea(pending.areas, area);
  }

  function copyPendingAreas() {
    const picture = pending.picture;
    if (picture === null) return;
    pending.picture = null;
    const image = new ImageData(picture.rgba(), picture.width, picture.height);
    for (const area of pending.areas.splice(0)) {
      context.putImageData(image, 0, 0, area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
  }

  function setCanvasSize(width, height) {
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }

  function stageSize() {
    return [stage.clientWidth, stage.clientHeight];
  }

  // Whole-number scales only, as the player set it in the footer: the game sizes the canvas
  // again at once when it changes.
  const wholeScales = document.getElementById('wholeScales');
  const storage = () => window.localStorage;
  wholeScales.checked = keptSetting(storage, WholeScalesKey);
  wholeScales.addEventListener('change', () => {
    keepSetting(storage, WholeScalesKey, wholeScales.checked);
    events.post({ type: 'resize' });
  });

  // The stage changes its size with the window and when the levels check shows or hides.
  if (typeof ResizeObserver === 'function') new ResizeObserver(() => events.post({ type: 'resize' })).observe(stage);
  else window.addEventListener('resize', () => events.post({ type: 'resize' }));

  // A press of the mouse, a pen or a finger on the picture is a click; moving on with it held is
  // a drag (the level editor paints with it). The press is taken at once, a finger's too, and
  // the browser makes up no mouse events after it.
  function pointerEvent(type, button, event) {
    return {
      type,
      a: button,
      b: Math.floor(event.offsetX),
      c: Math.floor(event.offsetY),
      d: canvas.clientWidth,
      e: canvas.clientHeight,
    };
  }

  canvas.addEventListener('pointerdown', (event) => {
    if (box.isOpen()) return;
    event.preventDefault();
    canvas.focus();
    sound.unlock();
    if (event.pointerType === 'mouse') canvas.setPointerCapture(event.pointerId);
    events.post(pointerEvent('mouse', toolkitButton(event.button), event));
  });

  canvas.addEventListener('pointermove', (event) => {
    const button = heldButton(event.buttons);
    if (box.isOpen() || button === null) return;
    events.postDrag(pointerEvent('drag', button, event));
  });
  // No context menu on the page: a long press on a touch control is a held key.
  document.addEventListener('contextmenu', (event) => event.preventDefault());

  return {
    showArea,
    setCanvasSize,
    stageSize,
    wholeScalesOnly: () => wholeScales.checked,
    // The game is about to wait: what it drew goes onto the canvas.
    copyPendingAreas,
    // A paced frame: what the game drew is shown at the next display frame.
    nextFrame: () => {
      copyPendingAreas();
      return clock.nextFrame();
    },
    focus: () => canvas.focus(),
  };
}
