// The screen kept on while a game runs (the Screen Wake Lock API): the lock is asked for when a
// game starts, asked for again when the page comes back into view with the game still running
// (the browser lets it go while the page is hidden), and let go when the game stops or ends. A
// browser that lacks the API or refuses the lock leaves the screen to its own timeout, saying
// nothing.

export function keepScreenOn() {
  let running = false;
  let lock = null;
  let asking = false;

  function ask() {
    const wakeLock = navigator.wakeLock;
    if (!running || lock || asking || !wakeLock || document.visibilityState !== 'visible') return;
    asking = true;
    let request;
    try {
      request = wakeLock.request('screen');
    } catch {
      asking = false;
      return;
    }
    Promise.resolve(request).then(
      (sentinel) => {
        asking = false;
        lock = sentinel;
        sentinel.addEventListener('release', () => {
          if (lock === sentinel) lock = null;
        });
        // The game may have stopped, or the page been hidden, while the browser answered.
        if (!running || document.visibilityState !== 'visible') letGo();
      },
      () => {
        asking = false;
      }
    );
  }

  function letGo() {
    const held = lock;
    lock = null;
    if (held) Promise.resolve(held.release()).catch(() => {});
  }

  // The game says whether it runs when that changes.
  function inPlay(runs) {
    running = runs;
    if (runs) ask();
    else letGo();
  }

  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'visible') ask();
  });

  return { inPlay };
}
