// The page around the game: it turns the browser's events into the game's (keys, mouse, its touch
// controls and gamepads), shows the form's picture, renders text, decodes sounds, and shows the error box, the end of the game with its
// replay and the levels file a player drops with its check. The game's window (WebWindow.cpp)
// reads the events queued here; an event may arrive while the game waits. The one call into the
// game is the levels check, which never waits.

// The page decodes the sounds itself, with Web Audio (below), not with Emscripten's decoder.
Module.noAudioDecoding = true;
// What the game writes on stderr are its error messages ("zarvok: ...").
Module.printErr = (text) => console.error(text);

Module.zarvok = (function () {
  'use strict';
  const logic = ZarvokPageLogic;
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const box = document.getElementById('errorBox');
  const ended = document.getElementById('ended');
  const picker = document.getElementById('levelsPicker');

  // ---- Events, queued for the game's loop ----
  const EventCode = {
    key: 1, mouse: 2, deactivate: 3, resize: 4, restart: 5, controls: 6, edit: 7, drag: 8,
  };
  const queue = [];
  let wake = null;

  function post(event) {
    queue.push(event);
    if (wake) wake();
  }

  // Resolves when an event is queued, or after timeoutMs (never when it is negative).
  function waitForEvents(timeoutMs) {
    if (queue.length > 0 || timeoutMs === 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timer = timeoutMs > 0 ? setTimeout(done, timeoutMs) : null;
      function done() {
        if (timer !== null) clearTimeout(timer);
        wake = null;
        resolve();
      }
      wake = done;
    });
  }

  // Writes the next event's code and values into the game's memory; 0 when there is none.
  function nextEvent(valuesPointer) {
    const event = queue.shift();
    if (!event) return 0;
    const values = [event.a || 0, event.b || 0, event.c || 0, event.d || 0, event.e || 0];
    HEAP32.set(values, valuesPointer >> 2);
    return EventCode[event.type];
  }

  // ---- The error box: one at a time, each waits for the one before ----
  let boxes = Promise.resolve();

  function showBox(title, message) {
    boxes = boxes.then(
      () =>
        new Promise((resolve) => {
          document.getElementById('errorTitle').textContent = title;
          document.getElementById('errorMessage').textContent = message;
          box.addEventListener(
            'close',
            () => {
              canvas.focus();
              resolve();
            },
            { once: true }
          );
          box.showModal();
        })
    );
    return boxes;
  }

  // ---- Keys, mouse, focus ----
  window.addEventListener('keydown', (event) => {
    // Keys typed while a box is open are the box's.
    if (box.open || !ended.hidden) return;
    const key = logic.virtualKey(event, editing);
    if (key === null) return;
    // Enter and Space press the page's buttons, Tab moves on from them; from the canvas Tab is
    // the game's, which keeps the focus there.
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) {
      if (logic.keptByPageControl(key)) return;
    }
    event.preventDefault();
    unlockAudio();
    showTouchControls(false);
    post({ type: 'key', a: key, b: logic.keyShift(event) });
  });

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
    if (box.open) return;
    event.preventDefault();
    canvas.focus();
    unlockAudio();
    if (event.pointerType === 'mouse') canvas.setPointerCapture(event.pointerId);
    post(pointerEvent('mouse', logic.toolkitButton(event.button), event));
  });

  // Only the last place of a drag waiting in the queue counts: the editor paints the cells
  // between.
  canvas.addEventListener('pointermove', (event) => {
    const button = logic.heldButton(event.buttons);
    if (box.open || button === null) return;
    const drag = pointerEvent('drag', button, event);
    if (queue.length > 0 && queue[queue.length - 1].type === 'drag') queue[queue.length - 1] = drag;
    else post(drag);
  });
  // No context menu on the page: a long press on a touch control is a held key.
  document.addEventListener('contextmenu', (event) => event.preventDefault());

  // The page losing the focus is the window losing it; the game's rules tell whether a loss
  // while its box was open counts.
  function deactivate() {
    post({ type: 'deactivate' });
  }
  window.addEventListener('blur', deactivate);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') deactivate();
  });
  // The stage changes its size with the window and when the levels check shows or hides.
  if (typeof ResizeObserver === 'function') new ResizeObserver(() => post({ type: 'resize' })).observe(stage);
  else window.addEventListener('resize', () => post({ type: 'resize' }));

  // ---- Touch controls: shown from the first touch on, until a key or a gamepad is used ----
  // The game runs in the page once its runtime is up; controls used before that do nothing.
  function gameRuns() {
    return Boolean(Module.calledRun);
  }

  // The count of events the page's controls queued for the game, in their place in the queue.
  function controlsGave(count) {
    if (count > 0) post({ type: 'controls', a: count });
  }

  function touchKey(action, key) {
    if (gameRuns()) controlsGave(Module._zarvok_touch_key(action, key));
  }

  // The controls take room beside the picture: the stage's size changes, and the game fits the
  // picture to it anew.
  function showTouchControls(shown) {
    document.body.classList.toggle('touch', shown);
  }

  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showTouchControls(true);
  window.addEventListener('touchstart', () => showTouchControls(true), { capture: true, passive: true });
  window.addEventListener(
    'pointerdown',
    (event) => {
      if (event.pointerType === 'touch') showTouchControls(true);
    },
    true
  );

  // Each finger by its pointerId: the control it holds down, or null once it has slid off it.
  // A direction is held until its finger lifts or leaves it; a finger sliding onto another
  // direction holds that one. The other controls press their key once.
  const fingers = new Map();

  function controlDown(button) {
    button.classList.add('pressed');
    const key = Number(button.dataset.key);
    touchKey(button.hasAttribute('data-hold') ? logic.TouchAction.hold : logic.TouchAction.press, key);
  }

  function controlUp(button) {
    button.classList.remove('pressed');
    if (button.hasAttribute('data-hold')) touchKey(logic.TouchAction.release, Number(button.dataset.key));
  }

  function fingerLifted(event) {
    const button = fingers.get(event.pointerId);
    if (button) controlUp(button);
    fingers.delete(event.pointerId);
  }

  for (const button of document.querySelectorAll('.touchControls button')) {
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      unlockAudio();
      // A touch is captured by what it lands on; let go, the finger's sliding off is seen.
      if (button.hasPointerCapture(event.pointerId)) button.releasePointerCapture(event.pointerId);
      const before = fingers.get(event.pointerId);
      if (before) controlUp(before);
      fingers.set(event.pointerId, button);
      controlDown(button);
    });
    button.addEventListener('pointerleave', (event) => {
      if (fingers.get(event.pointerId) !== button) return;
      controlUp(button);
      fingers.set(event.pointerId, null);
    });
    button.addEventListener('pointerenter', (event) => {
      if (fingers.get(event.pointerId) !== null || !button.hasAttribute('data-hold')) return;
      fingers.set(event.pointerId, button);
      controlDown(button);
    });
    // No focus taken from the canvas, no mouse events made up after a touch.
    button.addEventListener('mousedown', (event) => event.preventDefault());
    button.addEventListener('touchstart', (event) => event.preventDefault(), { passive: false });
    // Enter or Space on a focused control, or an assistive technology's click: one press.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) touchKey(logic.TouchAction.press, Number(button.dataset.key));
    });
  }
  window.addEventListener('pointerup', fingerLifted);
  window.addEventListener('pointercancel', fingerLifted);

  // ---- Gamepads: polled at each display frame while one is connected ----
  // The last reading handed to the game, by the gamepad's index.
  const padReadings = new Map();
  let padPollAsked = false;

  function connectedPads() {
    try {
      const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
      return pads.filter((pad) => pad && pad.connected !== false);
    } catch (error) {
      return [];
    }
  }

  function askPadPoll() {
    if (padPollAsked) return;
    padPollAsked = true;
    requestAnimationFrame(pollPads);
  }

  // Hands the game each gamepad's reading that changed, and the gamepads gone; the game's side
  // (Gamepads.h) turns them into its keys.
  function pollPads() {
    padPollAsked = false;
    const pads = connectedPads();
    if (!gameRuns()) {
      if (pads.length > 0) askPadPoll();
      return;
    }
    const present = new Set();
    for (const pad of pads) {
      present.add(pad.index);
      const reading = logic.padReading(pad);
      const last = padReadings.get(pad.index);
      if (last && logic.sameReading(last, reading)) continue;
      padReadings.set(pad.index, reading);
      if (!logic.idleReading(reading)) {
        showTouchControls(false);
        unlockAudio();
      }
      controlsGave(Module._zarvok_gamepad_reading(pad.index, reading.buttons, reading.x, reading.y));
    }
    for (const index of Array.from(padReadings.keys())) {
      if (present.has(index)) continue;
      padReadings.delete(index);
      controlsGave(Module._zarvok_gamepad_removed(index));
    }
    if (padReadings.size > 0 || pads.length > 0) askPadPoll();
  }
  window.addEventListener('gamepadconnected', askPadPoll);
  window.addEventListener('gamepaddisconnected', askPadPoll);
  if (connectedPads().length > 0) askPadPoll();

  // On a small screen the footer folds away; one tap on its toggle shows the keys and files.
  const footer = document.querySelector('footer');
  const footerToggle = document.getElementById('footerToggle');
  footerToggle.addEventListener('click', () => {
    const open = footer.classList.toggle('open');
    footerToggle.setAttribute('aria-expanded', String(open));
  });

  // ---- The picture ----
  const canvasContext = canvas.getContext('2d', { alpha: false });

  // The changed areas wait for the next display frame, which copies them onto the canvas: the
  // game's timer runs faster than the display, and no frame is asked for while nothing changes.
  // Areas far apart are copied apart (see gatherArea): the union of enemies all over the field
  // would copy most of the picture at every frame.
  const pending = { picture: null, areas: [] };

  function showArea(x, y, width, height, rgbaPointer, pictureWidth, pictureHeight) {
    if (pending.picture === null) requestAnimationFrame(copyPendingAreas);
    pending.picture = { pointer: rgbaPointer, width: pictureWidth, height: pictureHeight };
    logic.gatherArea(pending.areas, { left: x, top: y, right: x + width, bottom: y + height });
  }

  function copyPendingAreas() {
    const picture = pending.picture;
    pending.picture = null;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, picture.pointer, picture.width * picture.height * 4);
    const image = new ImageData(bytes, picture.width, picture.height);
    for (const area of pending.areas.splice(0)) {
      canvasContext.putImageData(image, 0, 0, area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
  }

  function setCanvasSize(width, height) {
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
  }

  // One display frame later (or a tenth of a second in a hidden tab, which draws no frames).
  function nextFrame() {
    return new Promise((resolve) => {
      const timer = setTimeout(resolve, 100);
      requestAnimationFrame(() => {
        clearTimeout(timer);
        resolve();
      });
    });
  }

  // ---- Text: the browser's renderer on an offscreen canvas ----
  const textCanvas =
    typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
  const textContext = textCanvas.getContext('2d', { willReadFrequently: true });
  let lastText = { width: 0, height: 0, coverage: new Uint8Array(0) };

  function fontOf(pixels, bold) {
    return (bold ? 'bold ' : '') + pixels + 'px "Liberation Sans", Arimo, Arial, Helvetica, sans-serif';
  }

  // Renders a line in white: its width, the font's line height (the text cell, as the desktop's
  // renderer gives it: the ascent and descent rounded up together, the baseline at the ascent
  // rounded up) and its coverage, 0 to 255 per pixel.
  function renderText(text, pixels, bold) {
    textContext.font = fontOf(pixels, bold);
    const metrics = textContext.measureText(text);
    const ascent = Math.ceil(metrics.fontBoundingBoxAscent);
    const height = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
    const width = text.length === 0 ? 0 : Math.ceil(metrics.width);
    const coverage = new Uint8Array(width * height);
    if (width > 0 && height > 0) {
      if (textCanvas.width < width) textCanvas.width = width;
      if (textCanvas.height < height) textCanvas.height = height;
      textContext.clearRect(0, 0, width, height);
      textContext.font = fontOf(pixels, bold);
      textContext.fillStyle = '#fff';
      textContext.textBaseline = 'alphabetic';
      textContext.fillText(text, 0, ascent);
      const rgba = textContext.getImageData(0, 0, width, height).data;
      for (let i = 0; i < coverage.length; ++i) coverage[i] = rgba[i * 4 + 3];
    }
    lastText = { width, height, coverage };
    return lastText;
  }

  function copyCoverage(pointer) {
    HEAPU8.set(lastText.coverage, pointer);
  }

  // ---- Pictures: decoded by the browser while the page loaded ----
  function picture(path) {
    return Module.preloadedImages ? Module.preloadedImages[path] : undefined;
  }

  function copyPicture(path, pointer) {
    const image = picture(path);
    const rgba = image.getContext('2d').getImageData(0, 0, image.width, image.height).data;
    HEAPU8.set(rgba, pointer);
  }

  // ---- Sound: decoded while the page loads, heard from the first key or click on ----
  // The context rests (suspended) while no sound plays, and wakes for the next one.
  const sound = {
    context: null, failed: false, buffers: new Map(), playing: null, plays: [], starts: [],
    restTimer: null, resting: false,
  };
  // How long the context stays running after the last sound ends.
  const RestAfterMs = 1000;
  // The longest wait for the browser's decoder before the game starts without that sound.
  const DecodeWaitMs = 5000;
  // The plays audioState reports, the latest last.
  const PlayLogLength = 32;

  // Emscripten's loader hands every packaged file to the first plugin that takes it and starts
  // the game only once each plugin has called back: every wave file is decoded before the game's
  // first handler, so no play finds its sound still decoding. A file the browser cannot decode
  // is installed all the same; the game opens it and plays nothing.
  (Module.preloadPlugins = Module.preloadPlugins || []).push({
    canHandle: (path) => /\.wav$/i.test(path),
    handle: (bytes, path, onload) => decodeSound(bytes, path).then(() => onload(bytes)),
  });

  // Resolves once the sound is decoded, has failed to decode, or has taken too long (then it is
  // kept if it ends later); says on the console what the game goes on without.
  function decodeSound(bytes, path) {
    return new Promise((resolve) => {
      const timer = setTimeout(() => {
        console.warn('zarvok: sound "' + path + '" is still decoding; the game starts without it');
        resolve();
      }, DecodeWaitMs);
      decodeWave(bytes)
        .then(
          (buffer) => sound.buffers.set(path, buffer),
          (error) => console.warn('zarvok: cannot decode sound "' + path + '": ' + error)
        )
        .finally(() => {
          clearTimeout(timer);
          resolve();
        });
    });
  }

  // The samples of a wave file; an offline context needs no unlocking.
  function decodeWave(bytes) {
    return new Promise((resolve, reject) => {
      const Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
      if (typeof Offline !== 'function') throw new Error('the browser has no Web Audio');
      // The decoder takes its buffer over: it gets a copy, the file keeps the bytes.
      const copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      const decoding = new Offline(1, 1, 44100).decodeAudioData(copy, resolve, reject);
      if (decoding && decoding.catch) decoding.catch(() => {}); // the callbacks report
    });
  }

  function unlockAudio() {
    if (sound.failed) return;
    try {
      if (!sound.context) {
        sound.context = new AudioContext();
        restLater();
      }
      // Resting, the context waits for the next sound; otherwise the browser holds it back
      // until a key or click, this one.
      if (sound.context.state !== 'running' && !sound.resting) wakeAudio().then(restLater, () => {});
    } catch (error) {
      sound.failed = true;
      console.warn('zarvok: no audio device (' + error + '); playing without sound');
    }
  }

  // Resumes the context; resolves once it runs.
  function wakeAudio() {
    clearTimeout(sound.restTimer);
    sound.restTimer = null;
    sound.resting = false;
    return sound.context.resume();
  }

  // Suspends the context a while after the last sound, unless another has started by then.
  function restLater() {
    clearTimeout(sound.restTimer);
    sound.restTimer = setTimeout(() => {
      sound.restTimer = null;
      if (sound.playing || !sound.context || sound.context.state !== 'running') return;
      sound.resting = true;
      sound.context.suspend().catch(() => {});
    }, RestAfterMs);
  }

  function stopSound() {
    if (!sound.playing) return;
    try {
      sound.playing.stop();
    } catch (error) {
      // It had ended already.
    }
    sound.playing = null;
    restLater();
  }

  // Starts a sound from its beginning, cutting the previous one short, as on the desktop. A
  // resting context is woken first and the sound starts once it runs, whole.
  function playSound(path) {
    const buffer = sound.buffers.get(path);
    logPlay(path, buffer !== undefined);
    if (!sound.context || !buffer) return;
    stopSound();
    const context = sound.context;
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(context.destination);
    source.onended = () => {
      if (sound.playing === source) sound.playing = null;
      if (!sound.playing) restLater();
    };
    sound.playing = source;
    const start = () => {
      if (sound.playing !== source) return; // cut short before it could start
      source.start();
      logStart(path, context.state);
    };
    if (context.state === 'running' && !sound.resting) start();
    else wakeAudio().then(start, (error) => console.warn('zarvok: the audio cannot resume: ' + error));
  }

  function logStart(path, state) {
    sound.starts.push({ sound: path, context: state });
    if (sound.starts.length > PlayLogLength) sound.starts.shift();
  }

  function contextState() {
    return sound.context ? sound.context.state : sound.failed ? 'failed' : 'none';
  }

  function logPlay(path, decoded) {
    sound.plays.push({ sound: path, decoded, context: contextState() });
    if (sound.plays.length > PlayLogLength) sound.plays.shift();
  }

  // What the page's audio has: its context's state ('none' before the first key or click), the
  // sounds decoded so far, the latest plays the game asked for (each sound, whether it was
  // decoded then, and the context's state then), and the latest sounds started (with the
  // context's state as each started).
  function audioState() {
    return {
      context: contextState(),
      decoded: Array.from(sound.buffers.keys()).sort(),
      plays: sound.plays.map((play) => Object.assign({}, play)),
      starts: sound.starts.map((start) => Object.assign({}, start)),
    };
  }

  // ---- The end of the game, its replay, and a new start ----
  const replayLink = document.getElementById('downloadReplay');

  // Offers the replay of the game that has just ended (its text in the game's memory) as a
  // download, in place of the previous game's.
  function offerReplay(textPointer, length) {
    if (replayLink.href) URL.revokeObjectURL(replayLink.href);
    const text = HEAPU8.slice(textPointer, textPointer + length);
    replayLink.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    replayLink.hidden = false;
  }

  function showEnded() {
    stopSound();
    ended.hidden = false;
    document.getElementById('playAgain').focus();
  }

  function restart() {
    ended.hidden = true;
    canvas.focus();
    post({ type: 'restart' });
  }
  document.getElementById('playAgain').addEventListener('click', restart);

  // ---- A levels file of the player's own ----
  // A file the page refuses: said in the box and on the console, as the game's errors are.
  function refuseLevelsFile(fileName, problem) {
    const message = logic.levelsFileMessage(fileName, problem);
    console.error('zarvok: ' + message);
    showBox('Zarvok!', message);
  }

  // The levels file in the game's folder, which is the page's working directory.
  const LevelsFileName = 'ZARVOK!.TXT';

  function useLevelsFile(file) {
    if (editing) {
      refuseLevelsFile(file.name, 'the level editor is open; leave it first (Esc)');
      return;
    }
    file.arrayBuffer().then(
      (buffer) => {
        const bytes = new Uint8Array(buffer);
        const problem = logic.levelsFileProblem(bytes);
        if (problem) {
          refuseLevelsFile(file.name, problem);
          return;
        }
        FS.writeFile(LevelsFileName, bytes);
        keepOwnLevels(file.name, bytes);
        checkLevelsFile(file.name);
        restart();
      },
      (error) => refuseLevelsFile(file.name, 'the browser cannot read it (' + error + ')')
    );
  }

  document.getElementById('openLevels').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    if (picker.files.length > 0) useLevelsFile(picker.files[0]);
    picker.value = '';
  });
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dropping');
  });
  document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dropping');
    const files = event.dataTransfer ? event.dataTransfer.files : null;
    if (files && files.length > 0) useLevelsFile(files[0]);
  });

  // ---- The player's own levels, kept in the browser for the next visit ----
  const StoreKey = 'zarvok.levels';
  // The levels file as the last editing session found it: the page's FILE.bak.
  const OriginalStoreKey = 'zarvok.levels.bak';
  const levelsLink = document.getElementById('downloadLevels');
  const originalLink = document.getElementById('downloadOriginalLevels');
  const originalOffer = document.getElementById('originalLevels');
  const shippedButton = document.getElementById('shippedLevels');
  let ownLevelsName = null; // the name of the player's levels file the game plays, if any
  let shippedBytes = null; // the shipped levels file, read before the player's replaces it

  function showLevelsName(name) {
    document.getElementById('levelsName').textContent = name;
    shippedButton.hidden = ownLevelsName === null;
  }

  function offerDownload(link, name, bytes) {
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = name;
  }

  function offerLevels(name, bytes) {
    offerDownload(levelsLink, name, bytes);
    levelsLink.hidden = false;
  }

  function offerOriginalLevels(name, bytes) {
    offerDownload(originalLink, name + '.bak', bytes);
    originalOffer.hidden = false;
  }

  // Keeps a levels file under key for the next visit; false when the browser keeps nothing for
  // the page (storage switched off or full): the file then lasts for this visit.
  function storeLevels(key, name, bytes) {
    try {
      localStorage.setItem(key, logic.storedLevels(name, bytes));
      return true;
    } catch (error) {
      console.warn('zarvok: the browser cannot keep ' + name + ' for the next visit: ' + error);
      return false;
    }
  }

  function forgetLevels(key) {
    try {
      localStorage.removeItem(key);
    } catch (error) {
      // Nothing was kept where the browser keeps nothing.
    }
  }

  // The levels file kept under key, or null. A damaged one is forgotten, with the warning.
  function keptLevels(key, damagedWarning) {
    let text = null;
    try {
      text = localStorage.getItem(key);
    } catch (error) {
      return null;
    }
    if (text === null) return null;
    const kept = logic.levelsFromStore(text);
    if (!kept) {
      console.warn('zarvok: ' + damagedWarning);
      forgetLevels(key);
    }
    return kept;
  }

  // The player's levels file, now in the game's folder: kept, offered as a download, named.
  function keepOwnLevels(name, bytes) {
    ownLevelsName = name;
    const stored = storeLevels(StoreKey, name, bytes);
    offerLevels(name, bytes);
    showLevelsName(name);
    return stored;
  }

  // Called by the game before it reads its levels file: the file the player gave or saved last
  // plays again, and the one the last editing session found is offered. A damaged one is
  // forgotten, and the shipped file plays.
  function restoreLevels() {
    try {
      shippedBytes = FS.readFile(LevelsFileName);
    } catch (error) {
      shippedBytes = null;
    }
    const original = keptLevels(
      OriginalStoreKey,
      'the levels file kept in this browser from before editing is damaged; it is forgotten'
    );
    if (original) offerOriginalLevels(original.name, original.bytes);
    const kept = keptLevels(
      StoreKey,
      'the levels file kept in this browser is damaged; the shipped one plays'
    );
    if (!kept) return;
    FS.writeFile(LevelsFileName, kept.bytes);
    ownLevelsName = kept.name;
    offerLevels(kept.name, kept.bytes);
    showLevelsName(kept.name + ' (kept from your last visit)');
  }

  // Back to the shipped levels: the kept file is forgotten and a new game plays the shipped one.
  shippedButton.addEventListener('click', () => {
    if (editing) {
      showBox('Zarvok!', 'The level editor is open: leave it first (Esc).');
      return;
    }
    forgetLevels(StoreKey);
    if (shippedBytes) FS.writeFile(LevelsFileName, shippedBytes);
    ownLevelsName = null;
    levelsLink.hidden = true;
    check.hidden = true;
    showLevelsName(LevelsFileName);
    restart();
  });

  // ---- The level editor: the game's form gives way to the editor's, on the same levels file ----
  const editButton = document.getElementById('editLevels');
  let editing = false;
  let unsaved = false;
  // The levels file as this editing session found it ({ name, bytes }, or null where there was
  // none), and whether a save has kept it yet.
  let sessionOriginal = null;
  let originalKept = false;

  editButton.addEventListener('click', () => {
    if (editing || !gameRuns()) return;
    ended.hidden = true;
    canvas.focus();
    post({ type: 'edit' });
  });

  // The touch controls that do something else in the editor say what: Fire sets the cursor's
  // cell to the next kind, Start paints it with the tool, Stop leaves.
  const editorControls = Array.from(document.querySelectorAll('[data-editor-label]'), (button) => ({
    button,
    game: [button.textContent, button.getAttribute('aria-label')],
  }));

  function labelControls(inEditor) {
    // (No destructuring here: Emscripten's minifier breaks it in a for-of head.)
    for (const control of editorControls) {
      const editorLabel = control.button.dataset.editorLabel;
      control.button.textContent = inEditor ? editorLabel : control.game[0];
      control.button.setAttribute('aria-label', inEditor ? editorLabel : control.game[1]);
    }
  }

  function showEditor(shown) {
    if (shown) {
      sessionOriginal = levelsFileNow();
      originalKept = false;
    }
    editing = shown;
    editButton.hidden = shown;
    document.body.classList.toggle('editing', shown);
    labelControls(shown);
    canvas.focus();
  }

  function levelsFileNow() {
    try {
      return { name: ownLevelsName || LevelsFileName, bytes: FS.readFile(LevelsFileName) };
    } catch (error) {
      return null;
    }
  }

  // The session's first save keeps the levels file as the session found it, as the desktop's
  // FILE.bak; later saves leave it, so that it stays the author's original. Where the browser
  // could not keep it, the next save tries again; it is offered for this visit all the same.
  function keepSessionOriginal() {
    if (originalKept || !sessionOriginal) return;
    originalKept = storeLevels(OriginalStoreKey, sessionOriginal.name, sessionOriginal.bytes);
    offerOriginalLevels(sessionOriginal.name, sessionOriginal.bytes);
  }

  function setUnsaved(changed) {
    unsaved = changed;
  }

  // What the editor saved: written as the game's levels file (the next game plays it), kept, and
  // offered as a download; the session's first save keeps the file as the session found it.
  // Returns what became of it (KeptLevels, PageBridge.h).
  const KeptLevels = { notWritten: 0, stored: 1, forThisVisit: 2 };
  function keepLevels(bytes) {
    try {
      FS.writeFile(LevelsFileName, bytes);
    } catch (error) {
      console.error('zarvok: the levels file cannot be written: ' + error);
      return KeptLevels.notWritten;
    }
    keepSessionOriginal();
    const stored = keepOwnLevels(ownLevelsName || LevelsFileName, bytes);
    return stored ? KeptLevels.stored : KeptLevels.forThisVisit;
  }

  // Leaving the page with changes the editor has not saved asks first.
  window.addEventListener('beforeunload', (event) => {
    if (!editing || !unsaved) return;
    event.preventDefault();
    event.returnValue = '';
  });

  // ---- The levels check: what the game will read of the player's file ----
  const check = document.getElementById('levelsCheck');

  // The check of the file just written to the game's folder, shown by showLevelsCheck. The game
  // plays the file whatever the check says.
  function checkLevelsFile(shownName) {
    try {
      ccall('zarvok_check_levels_file', null, ['string', 'string'], [shownName, LevelsFileName]);
    } catch (error) {
      console.warn('zarvok: cannot check the levels of "' + shownName + '": ' + error);
    }
  }

  function showLevelsCheck(shownName, status, out, err) {
    const report = logic.levelsCheckReport(shownName, status, out, err);
    document.getElementById('checkTitle').textContent = 'Levels check of ' + shownName;
    document.getElementById('checkClean').hidden = !report.clean;
    fillCheckList('checkErrors', report.errors);
    fillCheckList('checkWarnings', report.warnings);
    fillCheckList('checkNotes', report.notes);
    fillCheckList('checkDetails', report.details);
    check.hidden = false;
  }

  // A section of the check with its messages, hidden when it has none.
  function fillCheckList(id, messages) {
    const section = document.getElementById(id);
    const list = section.querySelector('ul');
    list.replaceChildren(
      ...messages.map((message) => {
        const item = document.createElement('li');
        if (message.line !== null) {
          const where = document.createElement('span');
          where.className = 'where';
          where.textContent = 'line ' + message.line;
          item.append(where, ' ');
        }
        item.append(message.text);
        return item;
      })
    );
    section.hidden = messages.length === 0;
  }

  document.getElementById('hideCheck').addEventListener('click', () => {
    check.hidden = true;
    canvas.focus();
  });

  function stageSize() {
    return [stage.clientWidth, stage.clientHeight];
  }

  canvas.focus();

  return {
    waitForEvents, nextEvent, showBox, showArea, setCanvasSize, stageSize, nextFrame,
    renderText, copyCoverage, picture, copyPicture, playSound, stopSound, audioState, showEnded,
    offerReplay, showLevelsCheck, restoreLevels, showEditor, setUnsaved, keepLevels,
  };
})();
