// The page's start: makes the page's parts, each given the others it works with, and hands them
// the game's calls. It runs before the game's script (index.js), which takes up the Module the
// bridge made, and before the page's files load.
import { keepScreenOn } from './awake.js';
import { createBridge } from './bridge.js';
import { createChallenge } from './sharing/challenge.js';
import { createErrorBox } from './box.js';
import { watchControllers } from './controllers.js';
import { createPanelReader, createTextRenderer, pictureRgba } from './drawing.js';
import { createEditorPanel } from './editor.js';
import { createEndOfGame } from './ended.js';
import { createEventQueue } from './loop/events.js';
import { createFrameClock } from './loop/frames.js';
import { listenToKeys } from './keys.js';
import { createLevels } from './levels.js';
import { createLevelsCheck } from './levelsCheck.js';
import { createLevelLinks } from './sharing/links.js';
import { watchLoading } from './loading.js';
import { createPicture } from './picture.js';
import { createSound } from './sound.js';
import { createTouchControls } from './touch.js';

// On a small screen the footer folds away; one tap on its toggle shows the keys and files.
function foldFooter() {
  const footer = document.querySelector('footer');
  const toggle = document.getElementById('footerToggle');
  toggle.addEventListener('click', () => {
    const open = footer.classList.toggle('open');
    toggle.setAttribute('aria-expanded', String(open));
  });
}

const clock = createFrameClock(window);
const events = createEventQueue(clock);
const bridge = createBridge(events);
watchLoading(bridge);
const sound = createSound(bridge);
const canvas = document.getElementById('canvas');
const box = createErrorBox(canvas);
const picture = createPicture({ canvas, events, box, sound, clock });
const touch = createTouchControls({ bridge, sound });
watchControllers({ bridge, touch, sound });
const ended = createEndOfGame({ events, sound, picture });
const levelsCheck = createLevelsCheck({ bridge, picture });
const levels = createLevels({ bridge, box, ended, levelsCheck });
const editor = createEditorPanel({ bridge, events, levels, touch, ended, picture });
const links = createLevelLinks({ bridge, levels, box, editor, events, touch });
listenToKeys({ events, box, ended, editor, sound, touch });
const challenge = createChallenge({ bridge, events, box, ended, levels, editor, picture });
foldFooter();
bridge.answerGame({
  box, picture, text: createTextRenderer(), panel: createPanelReader(), pictureRgba, sound, ended,
  levels, levelsCheck, editor, touch, links, awake: keepScreenOn(), challenge,
});
picture.focus();
