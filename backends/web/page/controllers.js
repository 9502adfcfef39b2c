// The controllers: gamepads through the browser's Gamepad API, polled at each display frame while
// one is connected; each reading that changed is handed to the game, whose side (Gamepads.h)
// turns it into its keys.

// The game's buttons (PadButton, core/controls/Gamepads.h: bit n for button n) by their index in
// the browser's standard gamepad mapping. Which key each gives is the game's to say.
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
export function padReading(gamepad) {
  let buttons = 0;
  const pressed = (gamepad && gamepad.buttons) || [];
  PadButtonOfIndex.forEach((bit, index) => {
    if (buttonPressed(pressed[index])) buttons |= 1 << bit;
  });
  const axes = (gamepad && gamepad.axes) || [];
  return { buttons, x: axisValue(axes[0]), y: axisValue(axes[1]) };
}

export function sameReading(a, b) {
  return a.buttons === b.buttons && a.x === b.x && a.y === b.y;
}

// A reading with no button held and the stick short of a direction: a gamepad lying idle,
// which does not count as the player using it. (The game's press threshold, HeldKeys.h.)
const StickPressThreshold = 16000;
export function idleReading(reading) {
  return reading.buttons === 0 && Math.abs(reading.x) < StickPressThreshold &&
    Math.abs(reading.y) < StickPressThreshold;
}

function connectedPads() {
  try {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    return pads.filter((pad) => pad && pad.connected !== false);
  } catch {
    return [];
  }
}

// bridge: hands the readings to the game; a gamepad in use puts the touch controls away and
// unlocks the sound.
export function watchControllers({ bridge, touch, sound }) {
  // The last reading handed to the game, by the gamepad's index.
  const readings = new Map();
  let pollAsked = false;

  function askPoll() {
    if (pollAsked) return;
    pollAsked = true;
    requestAnimationFrame(poll);
  }

  // Hands the game each gamepad's reading that changed, and the gamepads gone.
  function poll() {
    pollAsked = false;
    const pads = connectedPads();
    if (!bridge.gameRuns()) {
      if (pads.length > 0) askPoll();
      return;
    }
    const present = new Set();
    for (const pad of pads) {
      present.add(pad.index);
      const reading = padReading(pad);
      const last = readings.get(pad.index);
      if (last && sameReading(last, reading)) continue;
      readings.set(pad.index, reading);
      if (!idleReading(reading)) {
        touch.show(false);
        sound.unlock();
      }
      bridge.gamepadReading(pad.index, reading);
    }
    for (const index of Array.from(readings.keys())) {
      if (present.has(index)) continue;
      readings.delete(index);
      bridge.gamepadRemoved(index);
    }
    if (readings.size > 0 || pads.length > 0) askPoll();
  }

  window.addEventListener('gamepadconnected', askPoll);
  window.addEventListener('gamepaddisconnected', askPoll);
  if (connectedPads().length > 0) askPoll();
}
