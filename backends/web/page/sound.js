// Sound: the game's wave files decoded with Web Audio while the page loads, heard from the first
// key or click on. The audio context rests (suspended) while no sound plays, and wakes for the
// next one; after the page was hidden, the next key or touch wakes it.

// How long the context stays running after the last sound ends.
const RestAfterMs = 1000;
// The longest wait for the browser's decoder before the game starts without that sound.
const DecodeWaitMs = 5000;
// The plays state() reports, the latest last.
const PlayLogLength = 32;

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

// bridge: its loader hands the page the wave files to decode.
export function createSound(bridge) {
  const sound = {
    context: null, failed: false, buffers: new Map(), playing: null, plays: [], starts: [],
    restTimer: null, resting: false,
  };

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

  // Emscripten's loader hands every packaged file to the first plugin that takes it and starts
  // the game only once each plugin has called back: every wave file is decoded before the game's
  // first handler, so no play finds its sound still decoding. A file the browser cannot decode
  // is installed all the same; the game opens it and plays nothing.
  bridge.addPreloadPlugin({
    canHandle: (path) => /\.wav$/i.test(path),
    handle: (bytes, path, onload) => decodeSound(bytes, path).then(() => onload(bytes)),
  });

  // iOS suspends the context while the page is hidden and lets it resume only from a key or a
  // touch (as it ends): the first one after the page comes back resumes it, resting or not.
  const WakingGestures = ['touchend', 'pointerup', 'keydown'];
  function wakeOnGesture() {
    for (const type of WakingGestures) window.removeEventListener(type, wakeOnGesture, true);
    if (sound.context && !sound.failed && sound.context.state !== 'running') wake().then(restLater, () => {});
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState !== 'visible' || !sound.context) return;
    for (const type of WakingGestures) window.addEventListener(type, wakeOnGesture, true);
  });

  function unlock() {
    if (sound.failed) return;
    try {
      if (!sound.context) {
        sound.context = new AudioContext();
        restLater();
      }
      // Resting, the context waits for the next sound; otherwise the browser holds it back
      // until a key or click, this one.
      if (sound.context.state !== 'running' && !sound.resting) wake().then(restLater, () => {});
    } catch (error) {
      sound.failed = true;
      console.warn('zarvok: no audio device (' + error + '); playing without sound');
    }
  }

  // Resumes the context; resolves once it runs.
  function wake() {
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

  function stop() {
    if (!sound.playing) return;
    try {
      sound.playing.stop();
    } catch {
      // It had ended already.
    }
    sound.playing = null;
    restLater();
  }

  // Starts a sound from its beginning, cutting the previous one short, as on the desktop. A
  // resting context is woken first and the sound starts once it runs, whole.
  function play(path) {
    const buffer = sound.buffers.get(path);
    logPlay(path, buffer !== undefined);
    if (!sound.context || !buffer) return;
    stop();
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
    else wake().then(start, (error) => console.warn('zarvok: the audio cannot resume: ' + error));
  }

  function logStart(path, contextNow) {
    sound.starts.push({ sound: path, context: contextNow });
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
  function state() {
    return {
      context: contextState(),
      decoded: Array.from(sound.buffers.keys()).sort(),
      plays: sound.plays.map((each) => Object.assign({}, each)),
      starts: sound.starts.map((each) => Object.assign({}, each)),
    };
  }

  return { unlock, play, stop, state };
}
