// The game's controls as the page uses them.

// KeyboardEvent.key names of the named keys the game and the level editor read, with their
// virtual-key codes. The keypad's keys with NumLock off are named as the keys they stand for
// (ArrowLeft, PageUp, Enter, Insert, Delete, ...).
export const keyboardKeys = [
  { key: 'Enter', vk: 0x0d },
  { key: 'Escape', vk: 0x1b },
  { key: ' ', vk: 0x20 },
  { key: 'Spacebar', vk: 0x20 },
  { key: 'PageUp', vk: 0x21 },
  { key: 'PageDown', vk: 0x22 },
  { key: 'ArrowLeft', vk: 0x25 },
  { key: 'ArrowUp', vk: 0x26 },
  { key: 'ArrowRight', vk: 0x27 },
  { key: 'ArrowDown', vk: 0x28 },
  // Keys the level editor reads; the game ignores them.
  { key: 'Backspace', vk: 0x08 },
  { key: 'Tab', vk: 0x09 },
  { key: 'Insert', vk: 0x2d },
  { key: 'Delete', vk: 0x2e },
  { key: 'F5', vk: 0x74 },
];

// The touch controls in page order: the steering group, then the game's. A held control holds
// its key until let go; the others press it once. editorLabel: what the control says in the level
// editor, where it does something else; gameOnly: hidden in the level editor.
export const touchButtons = [
  { group: 'steer', className: 'up', label: '\u25b2', name: 'Up', editorLabel: null, vk: 38, hold: true, gameOnly: false },
  { group: 'steer', className: 'left', label: '\u25c0', name: 'Left', editorLabel: null, vk: 37, hold: true, gameOnly: false },
  { group: 'steer', className: 'right', label: '\u25b6', name: 'Right', editorLabel: null, vk: 39, hold: true, gameOnly: false },
  { group: 'steer', className: 'down', label: '\u25bc', name: 'Down', editorLabel: null, vk: 40, hold: true, gameOnly: false },
  { group: 'actions', className: 'fire', label: 'Fire', name: 'Fire', editorLabel: 'Next cell', vk: 32, hold: false, gameOnly: false },
  { group: 'actions', className: null, label: 'Start', name: 'Start', editorLabel: 'Paint', vk: 13, hold: false, gameOnly: false },
  { group: 'actions', className: null, label: 'Stop', name: 'Stop', editorLabel: 'Leave', vk: 27, hold: false, gameOnly: false },
  { group: 'actions', className: null, label: 'Level \u2212', name: 'Previous level', editorLabel: null, vk: 34, hold: false, gameOnly: false },
  { group: 'actions', className: null, label: 'Level +', name: 'Next level', editorLabel: null, vk: 33, hold: false, gameOnly: false },
  { group: 'actions', className: null, label: 'Sound', name: 'Sound', editorLabel: null, vk: 83, hold: false, gameOnly: true },
];
