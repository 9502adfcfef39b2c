// The bridge to the game: the one module that touches Emscripten's Module (the game's runtime,
// its memory, its file system and the functions it exports). It makes the Module that the game's
// script (index.js) takes up when it loads, answers the game's calls into the page
// (Module.zarvok, PageBridge.cpp) through the page's parts, and makes the parts' calls into the
// game. Memory is read where it is at each call: it moves when it grows.

export function createBridge(events) {
  const Module = {
    // The page decodes the sounds itself (sound.js), not with Emscripten's decoder.
    noAudioDecoding: true,
    // What the game writes on stderr are its error messages ("zarvok: ...").
    printErr: (text) => console.error(text),
    // Emscripten's loader hands every packaged file to the first of these that takes it.
    preloadPlugins: [],
  };
  // Resolves once the game's runtime is up, just before the game starts.
  const started = new Promise((resolve) => {
    Module.onRuntimeInitialized = resolve;
  });
  window.Module = Module;
  let levelsFile = null;

  // The game runs in the page once its runtime is up; controls used before that do nothing.
  function gameRuns() {
    return Boolean(Module.calledRun);
  }

  // The page's controls hand their changes to the game at once; the game queues what they give,
  // and the page queues their count in its place among the page's events.
  function touchKey(action, key) {
    if (gameRuns()) events.controlsGave(Module._zarvok_touch_key(action, key));
  }

  function gamepadReading(index, reading) {
    if (gameRuns()) {
      events.controlsGave(Module._zarvok_gamepad_reading(index, reading.buttons, reading.x, reading.y));
    }
  }

  function gamepadRemoved(index) {
    if (gameRuns()) events.controlsGave(Module._zarvok_gamepad_removed(index));
  }

  // The name of the levels file the game reads in its folder, the page's working directory.
  function levelsFileName() {
    if (levelsFile === null) levelsFile = Module.ccall('zarvok_levels_file_name', 'string', [], []);
    return levelsFile;
  }

  // The levels check of a file in the game's folder, shown under the name the player knows; it
  // reports back through showLevelsCheck.
  function checkLevelsFile(shownName, path) {
    Module.ccall('zarvok_check_levels_file', null, ['string', 'string'], [shownName, path]);
  }

  // The game's reader of a level code or link: { bytes } of the levels file, or { refusal }.
  let codeRead = null;
  function readLevelCode(text) {
    codeRead = null;
    Module.ccall('zarvok_read_level_code', null, ['string'], [text]);
    return codeRead || { refusal: 'The page could not read the code.' };
  }

  // The challenge's code handed to the game, which checks its run and answers through
  // challengeHolds or challengeRefused.
  function openRun(code) {
    Module.ccall('zarvok_open_run', null, ['string'], [code]);
  }

  function readFile(path) {
    return Module.FS.readFile(path);
  }

  // A file the page writes takes the place of the one there: the game's packed files are kept
  // compressed and read-only, so the old one goes first.
  function writeFile(path, bytes) {
    try {
      Module.FS.unlink(path);
    } catch {
      // There was none.
    }
    Module.FS.writeFile(path, bytes);
  }

  // A picture the browser decoded while the page loaded (a canvas), or undefined.
  function decodedPicture(path) {
    return Module.preloadedImages ? Module.preloadedImages[path] : undefined;
  }

  // The picture's RGBA pixels where the game keeps them, seen as they are when this is called.
  function pictureInMemory(rgbaPointer, width, height) {
    return {
      width,
      height,
      rgba: () => new Uint8ClampedArray(Module.HEAPU8.buffer, rgbaPointer, width * height * 4),
    };
  }

  function nextEvent(valuesPointer) {
    const event = events.next();
    if (!event) return 0;
    Module.HEAP32.set(event.values, valuesPointer >> 2);
    return event.code;
  }

  // The calls PageBridge.cpp makes, each handed to the part of the page it is for.
  function answerGame(page) {
    Module.zarvok = {
      waitForEvents: (timeoutMs) => {
        page.picture.copyPendingAreas();
        return events.waitFor(timeoutMs);
      },
      nextEvent,
      showBox: (title, message) => {
        page.picture.copyPendingAreas();
        return page.box.show(title, message);
      },
      showArea: (x, y, width, height, rgbaPointer, pictureWidth, pictureHeight) =>
        page.picture.showArea(
          { left: x, top: y, right: x + width, bottom: y + height },
          pictureInMemory(rgbaPointer, pictureWidth, pictureHeight)
        ),
      setCanvasSize: (width, height) => page.picture.setCanvasSize(width, height),
      stageSize: () => page.picture.stageSize(),
      wholeScalesOnly: () => page.picture.wholeScalesOnly(),
      nextFrame: () => page.picture.nextFrame(),
      renderText: (text, pixels, bold) => {
        page.panel.drawn(text);
        return page.text.render(text, pixels, bold);
      },
      copyCoverage: (pointer) => Module.HEAPU8.set(page.text.lastCoverage(), pointer),
      picture: decodedPicture,
      copyPicture: (path, pointer) => Module.HEAPU8.set(page.pictureRgba(decodedPicture(path)), pointer),
      playSound: (path) => page.sound.play(path),
      stopSound: () => page.sound.stop(),
      inPlay: (running) => page.awake.inPlay(running),
      audioState: () => page.sound.state(),
      showEnded: () => page.ended.show(),
      offerReplay: (textPointer, length) =>
        page.ended.offerReplay(Module.HEAPU8.slice(textPointer, textPointer + length)),
      showLevelsCheck: (shownName, status, out, err) => page.levelsCheck.show(shownName, status, out, err),
      restoreLevels: () => page.levels.restore(),
      showEditor: (shown) => page.editor.show(shown),
      setUnsaved: (changed) => page.editor.setUnsaved(changed),
      keepLevels: (bytes) => page.editor.keepLevels(bytes),
      touchShown: () => page.touch.isShown(),
      putClipboard: (text) => page.links.putClipboard(text),
      pastedText: () => page.links.pastedText(),
      takePastedText: () => page.links.takePastedText(),
      pageAddress: () => page.links.pageAddress(),
      levelCodeRead: (bytes, refusal) => {
        codeRead = refusal ? { refusal } : { bytes };
      },
      openChallenge: () => page.challenge.open(),
      challengeHolds: (seconds, line, levelsBytes) => page.challenge.holds(seconds, line, levelsBytes),
      challengeRefused: (reason) => page.challenge.refused(reason),
      offerRun: (victory, seconds, code, refusal) => page.challenge.offerRun({ victory, seconds, code, refusal }),
      showWatching: (watching) => page.challenge.showWatching(watching),
    };
  }

  return {
    started,
    gameRuns,
    whenAborted: (listener) => {
      Module.onAbort = listener;
    },
    addPreloadPlugin: (plugin) => Module.preloadPlugins.push(plugin),
    touchKey,
    gamepadReading,
    gamepadRemoved,
    levelsFileName,
    checkLevelsFile,
    readLevelCode,
    openRun,
    readFile,
    writeFile,
    answerGame,
  };
}
