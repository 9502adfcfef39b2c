// The page's one clock: the browser's display frames. A wait of the game ends at the first frame
// at or after its time, never before it, so the game's timer beats, its paced animations and the
// copies of its picture all keep to the display, and nothing is asked of the browser while
// nothing is due. A hidden tab draws no frames: there a wait ends on a timer at its time.
// browser: window, or a stand-in with the same members (performance, document.hidden,
// requestAnimationFrame, cancelAnimationFrame, setTimeout, clearTimeout, addEventListener).

// A paced frame in a hidden tab, which draws none, comes a tenth of a second later.
const HiddenFrameMs = 100;

export function createFrameClock(browser) {
  // Whole milliseconds, as the game's loop counts them.
  const now = () => Math.floor(browser.performance.now());
  const waiting = new Set();

  // Ends at the first frame at or after deadline (whole ms); deadline null: at the next frame.
  // Returns { done, cancel }: done resolves when the wait ends; a cancelled one never does.
  function wait(deadline) {
    let resolveDone;
    const done = new Promise((resolve) => {
      resolveDone = resolve;
    });
    const entry = { frame: null, timer: null, arm, stop };
    function look() {
      entry.frame = null;
      entry.timer = null;
      if (deadline === null || now() >= deadline) {
        waiting.delete(entry);
        resolveDone();
      } else {
        arm();
      }
    }
    function arm() {
      if (browser.document.hidden) {
        const ms = deadline === null ? HiddenFrameMs : Math.max(0, deadline - now());
        entry.timer = browser.setTimeout(look, ms);
      } else {
        entry.frame = browser.requestAnimationFrame(look);
      }
    }
    function stop() {
      if (entry.frame !== null) browser.cancelAnimationFrame(entry.frame);
      if (entry.timer !== null) browser.clearTimeout(entry.timer);
      entry.frame = null;
      entry.timer = null;
    }
    waiting.add(entry);
    arm();
    return {
      done,
      cancel: () => {
        stop();
        waiting.delete(entry);
      },
    };
  }

  // A tab hidden or shown again: the waits move to the clock it now has (a frame asked for in a
  // tab that is then hidden would not come until the tab is shown).
  browser.addEventListener('visibilitychange', () => {
    for (const entry of waiting) {
      entry.stop();
      entry.arm();
    }
  });

  return {
    now,
    // The wait for a time ms from now.
    after: (ms) => wait(now() + ms),
    nextFrame: () => wait(null).done,
  };
}
