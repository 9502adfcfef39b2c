// The error box: the game's errors and the page's refusals, one at a time, each shown once the
// one before it is closed. Closing it gives the keyboard back to the game's canvas.

export function createErrorBox(canvas) {
  const box = document.getElementById('errorBox');
  let boxes = Promise.resolve();

  // Resolves once this box is closed.
  function show(title, message) {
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

  return { show, isOpen: () => box.open };
}
