// The page around the game: it turns the browser's events into the game's, shows the form's
// picture, renders text, decodes sounds, and shows the error box, the end of the game and the
// levels file a player drops. The game's loop (WebApplication.cpp) reads the events queued here;
// nothing here calls into the game, so an event may arrive while the game waits.

// Web Audio decodes the sounds, once each, when the game first opens them.
Module.noAudioDecoding = true;

Module.zarvok = (function () {
  'use strict';
  const logic = ZarvokPageLogic;
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const box = document.getElementById('errorBox');
  const ended = document.getElementById('ended');
  const picker = document.getElementById('levelsPicker');

  // ---- Events, queued for the game's loop ----
  const EventCode = { key: 1, mouse: 2, deactivate: 3, resize: 4, restart: 5 };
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
  let boxOpen = false;

  function showBox(title, message) {
    console.error('zarvok: ' + message);
    boxes = boxes.then(
      () =>
        new Promise((resolve) => {
          document.getElementById('errorTitle').textContent = title;
          document.getElementById('errorMessage').textContent = message;
          boxOpen = true;
          box.addEventListener(
            'close',
            () => {
              boxOpen = false;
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
    if (boxOpen || !ended.hidden) return;
    const key = logic.virtualKey(event);
    if (key === null) return;
    if (event.target instanceof HTMLButtonElement || event.target instanceof HTMLInputElement) {
      if (key === 0x0d || key === 0x20) return; // Enter and Space press the page's buttons
    }
    event.preventDefault();
    unlockAudio();
    post({ type: 'key', a: key });
  });

  canvas.addEventListener('mousedown', (event) => {
    if (boxOpen) return;
    event.preventDefault();
    canvas.focus();
    unlockAudio();
    post({
      type: 'mouse',
      a: logic.toolkitButton(event.button),
      b: Math.floor(event.offsetX),
      c: Math.floor(event.offsetY),
      d: canvas.clientWidth,
      e: canvas.clientHeight,
    });
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());

  // The page losing the focus is the window losing it; the game's own box is no other window.
  function deactivate() {
    if (!boxOpen) post({ type: 'deactivate' });
  }
  window.addEventListener('blur', deactivate);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') deactivate();
  });
  window.addEventListener('resize', () => post({ type: 'resize' }));

  // ---- The picture ----
  const canvasContext = canvas.getContext('2d', { alpha: false });

  // The changed areas wait for the next display frame, which copies their union at once: the
  // game's timer runs faster than the display, and no frame is asked for while nothing changes.
  const pending = { picture: null, left: 0, top: 0, right: 0, bottom: 0 };

  function showArea(x, y, width, height, rgbaPointer, pictureWidth, pictureHeight) {
    if (pending.picture === null) {
      Object.assign(pending, { left: x, top: y, right: x + width, bottom: y + height });
      requestAnimationFrame(copyPendingArea);
    } else {
      pending.left = Math.min(pending.left, x);
      pending.top = Math.min(pending.top, y);
      pending.right = Math.max(pending.right, x + width);
      pending.bottom = Math.max(pending.bottom, y + height);
    }
    pending.picture = { pointer: rgbaPointer, width: pictureWidth, height: pictureHeight };
  }

  function copyPendingArea() {
    const picture = pending.picture;
    pending.picture = null;
    const bytes = new Uint8ClampedArray(HEAPU8.buffer, picture.pointer, picture.width * picture.height * 4);
    canvasContext.putImageData(new ImageData(bytes, picture.width, picture.height), 0, 0, pending.left, pending.top,
      pending.right - pending.left, pending.bottom - pending.top);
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

  // ---- Sound: Web Audio, unlocked by the first key or click ----
  const sound = { context: null, failed: false, buffers: new Map(), decoding: new Set(), playing: null };

  function unlockAudio() {
    if (sound.failed) return;
    try {
      if (!sound.context) sound.context = new AudioContext();
      if (sound.context.state === 'suspended') sound.context.resume();
    } catch (error) {
      sound.failed = true;
      console.warn('zarvok: no audio device (' + error + '); playing without sound');
    }
  }

  // Decodes a wave file of the game's folder once; an offline context needs no unlocking.
  function decodeSound(path) {
    if (sound.buffers.has(path) || sound.decoding.has(path) || typeof OfflineAudioContext !== 'function') return;
    sound.decoding.add(path);
    const bytes = FS.readFile(path);
    new OfflineAudioContext(1, 1, 44100)
      .decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
      .then((buffer) => sound.buffers.set(path, buffer))
      .catch((error) => console.warn('zarvok: cannot decode sound "' + path + '": ' + error))
      .finally(() => sound.decoding.delete(path));
  }

  function stopSound() {
    if (!sound.playing) return;
    try {
      sound.playing.stop();
    } catch (error) {
      // It had ended already.
    }
    sound.playing = null;
  }

  // Starts a sound from its beginning, cutting the previous one short, as on the desktop.
  function playSound(path) {
    const buffer = sound.buffers.get(path);
    if (!sound.context || !buffer) return;
    stopSound();
    const source = sound.context.createBufferSource();
    source.buffer = buffer;
    source.connect(sound.context.destination);
    source.start();
    sound.playing = source;
  }

  // What the page's audio has: its context's state ('none' before the first key or click) and
  // the sounds decoded so far.
  function audioState() {
    return {
      context: sound.context ? sound.context.state : sound.failed ? 'failed' : 'none',
      decoded: Array.from(sound.buffers.keys()).sort(),
    };
  }

  // ---- The end of the game, and a new start ----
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
  // The levels file in the game's folder, which is the page's working directory.
  const LevelsFileName = 'ZARVOK!.TXT';

  function useLevelsFile(file) {
    file.arrayBuffer().then(
      (buffer) => {
        const bytes = new Uint8Array(buffer);
        const problem = logic.levelsFileProblem(bytes);
        if (problem) {
          showBox('Zarvok!', logic.levelsFileMessage(file.name, problem));
          return;
        }
        FS.writeFile(LevelsFileName, bytes);
        document.getElementById('levelsName').textContent = file.name;
        restart();
      },
      (error) => showBox('Zarvok!', logic.levelsFileMessage(file.name, 'the browser cannot read it (' + error + ')'))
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

  function stageSize() {
    return [stage.clientWidth, stage.clientHeight];
  }

  canvas.focus();

  return {
    waitForEvents, nextEvent, showBox, showArea, setCanvasSize, stageSize, nextFrame,
    renderText, copyCoverage, picture, copyPicture, decodeSound, playSound, stopSound, audioState,
    showEnded,
  };
})();
