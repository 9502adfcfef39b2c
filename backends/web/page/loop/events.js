// The page's events, queued for the game's loop: the game's window (WebWindow.cpp) takes them
// through the bridge when it looks for events, which may be while it waits for one.

// The codes the game reads (PageEvent, PageEvents.h).
export const EventCode = {
  key: 1, mouse: 2, deactivate: 3, resize: 4, restart: 5, controls: 6, edit: 7, drag: 8,
  watch: 9,
};

// Each event is { type, a, b, c, d, e }: its EventCode name and up to five values. clock: the
// page's frame clock (frames.js), which ends the game's timed waits.
export function createEventQueue(clock) {
  const queue = [];
  let wake = null;

  function post(event) {
    queue.push(event);
    if (wake) wake();
  }

  // Only the last place of a drag waiting in the queue counts: the editor paints the cells
  // between.
  function postDrag(drag) {
    if (queue.length > 0 && queue[queue.length - 1].type === 'drag') queue[queue.length - 1] = drag;
    else post(drag);
  }

  // The count of events the page's controls queued for the game, in their place in the queue.
  function controlsGave(count) {
    if (count > 0) post({ type: 'controls', a: count });
  }

  // Resolves when an event is queued, or at the first display frame once timeoutMs have passed
  // (never when it is negative).
  function waitFor(timeoutMs) {
    if (queue.length > 0 || timeoutMs === 0) return Promise.resolve();
    return new Promise((resolve) => {
      const timed = timeoutMs > 0 ? clock.after(timeoutMs) : null;
      let ended = false;
      function done() {
        if (ended) return;
        ended = true;
        if (timed) timed.cancel();
        wake = null;
        resolve();
      }
      if (timed) timed.done.then(done);
      wake = done;
    });
  }

  // The next event as the game reads it, { code, values } with five values, or null.
  function next() {
    const event = queue.shift();
    if (!event) return null;
    return {
      code: EventCode[event.type],
      values: [event.a || 0, event.b || 0, event.c || 0, event.d || 0, event.e || 0],
    };
  }

  return { post, postDrag, controlsGave, waitFor, next };
}
