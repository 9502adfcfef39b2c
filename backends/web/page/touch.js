// The touch controls: made from the game's controls (controls.js) into their two groups beside
// the picture, shown from the first touch on until a key or a gamepad is used. A steering control
// holds its key while a finger is on it; the others press their key once.
import { touchButtons } from './controls.js';

// What a touch control does with its key (zarvok_touch_key's codes).
export const TouchAction = { press: 0, hold: 1, release: 2 };

// A control's button, as the page's markup had it: data-key is the virtual key it gives; a
// data-hold control holds it; data-editor-label says what it does in the level editor.
function makeButton(control) {
  const button = document.createElement('button');
  button.type = 'button';
  if (control.className) button.classList.add(control.className);
  if (control.gameOnly) button.classList.add('gameOnly');
  button.dataset.key = String(control.vk);
  if (control.hold) button.dataset.hold = '';
  button.setAttribute('aria-label', control.name);
  if (control.editorLabel) button.dataset.editorLabel = control.editorLabel;
  button.textContent = control.label;
  return button;
}

// bridge: hands the keys to the game; sound: unlocked by the first touch.
export function createTouchControls({ bridge, sound }) {
  const controls = touchButtons.map((control) => {
    const button = makeButton(control);
    document.getElementById(control.group).append(button);
    return { control, button };
  });

  // The controls take room beside the picture: the stage's size changes, and the game fits the
  // picture to it anew.
  function show(shown) {
    document.body.classList.toggle('touch', shown);
  }

  // The controls that do something else in the level editor say what: Fire sets the cursor's
  // cell to the next kind, Start paints it with the tool, Stop leaves.
  function labelForEditor(inEditor) {
    for (const { control, button } of controls) {
      if (!control.editorLabel) continue;
      button.textContent = inEditor ? control.editorLabel : control.label;
      button.setAttribute('aria-label', inEditor ? control.editorLabel : control.name);
    }
  }

  // Each finger by its pointerId: the control it holds down, or null once it has slid off it.
  // A direction is held until its finger lifts or leaves it; a finger sliding onto another
  // direction holds that one. The other controls press their key once.
  const fingers = new Map();

  function controlDown({ control, button }) {
    button.classList.add('pressed');
    bridge.touchKey(control.hold ? TouchAction.hold : TouchAction.press, control.vk);
  }

  function controlUp({ control, button }) {
    button.classList.remove('pressed');
    if (control.hold) bridge.touchKey(TouchAction.release, control.vk);
  }

  function fingerLifted(event) {
    const held = fingers.get(event.pointerId);
    if (held) controlUp(held);
    fingers.delete(event.pointerId);
  }

  function listenTo(touched) {
    const { control, button } = touched;
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      sound.unlock();
      // A touch is captured by what it lands on; let go, the finger's sliding off is seen.
      if (button.hasPointerCapture(event.pointerId)) button.releasePointerCapture(event.pointerId);
      const before = fingers.get(event.pointerId);
      if (before) controlUp(before);
      fingers.set(event.pointerId, touched);
      controlDown(touched);
    });
    button.addEventListener('pointerleave', (event) => {
      if (fingers.get(event.pointerId) !== touched) return;
      controlUp(touched);
      fingers.set(event.pointerId, null);
    });
    button.addEventListener('pointerenter', (event) => {
      if (fingers.get(event.pointerId) !== null || !control.hold) return;
      fingers.set(event.pointerId, touched);
      controlDown(touched);
    });
    // No focus taken from the canvas, no mouse events made up after a touch.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false });
    // Enter or Space on a focused control, or an assistive technology's click: one press.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) bridge.touchKey(TouchAction.press, control.vk);
    });
  }

  controls.forEach(listenTo);
  window.addEventListener('pointerup', fingerLifted);
  window.addEventListener('pointercancel', fingerLifted);

  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) show(true);
  window.addEventListener('touchstart', () => show(true), { capture: true, passive: true });
  window.addEventListener(
    'pointerdown',
    (event) => {
      if (event.pointerType === 'touch') show(true);
    },
    true
  );

  return { show, labelForEditor, isShown: () => document.body.classList.contains('touch') };
}
