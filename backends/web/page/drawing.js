// What the browser draws for the game: its lines of text, rendered on an offscreen canvas, and
// the pixels of the pictures the browser decoded while the page loaded; and what the panel's
// lines say of the game (its outcome, the lives and the level), for screen readers.

function fontOf(pixels, bold) {
  return (bold ? 'bold ' : '') + pixels + 'px "Liberation Sans", Arimo, Arial, Helvetica, sans-serif';
}

export function createTextRenderer() {
  const textCanvas =
    typeof OffscreenCanvas === 'function' ? new OffscreenCanvas(1, 1) : document.createElement('canvas');
  const textContext = textCanvas.getContext('2d', { willReadFrequently: true });
  let last = { width: 0, height: 0, coverage: new Uint8Array(0) };

  // Renders a line in white: its width, the font's line height (the text cell, as the desktop's
  // renderer gives it: the ascent and descent rounded up together, the baseline at the ascent
  // rounded up) and its coverage, 0 to 255 per pixel.
  function render(text, pixels, bold) {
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
    last = { width, height, coverage };
    return last;
  }

  // The coverage of the line rendered last, which the game copies next.
  return { render, lastCoverage: () => last.coverage };
}

// The RGBA pixels of a decoded picture (a canvas).
export function pictureRgba(image) {
  return image.getContext('2d').getImageData(0, 0, image.width, image.height).data;
}

// ---- The panel's lines, read as the game draws them ----
// The panel draws its lines top to bottom: the level, ..., the lives, then the two outcome lines
// ("Game over." and how it ended, or nothing while none has ended).
const LevelLine = /^Level: \d+$/;
const LivesLine = /^Live: -?\d+$/;
const OutcomeFirstLine = 'Game over.';

// What the panel says ({ outcome, lives, level }) once it has drawn a line; reading: where the
// panel is among its lines ({ outcomeLine: 0 (none), 1 or 2 }), which the call moves on.
export function panelSays(says, reading, text) {
  if (LevelLine.test(text)) return Object.assign({}, says, { level: text });
  if (LivesLine.test(text)) {
    reading.outcomeLine = 1;
    return Object.assign({}, says, { lives: text });
  }
  if (reading.outcomeLine === 1) {
    reading.outcomeLine = text === OutcomeFirstLine ? 2 : 0;
    return Object.assign({}, says, { outcome: reading.outcomeLine === 2 ? text : '' });
  }
  if (reading.outcomeLine === 2) {
    reading.outcomeLine = 0;
    return Object.assign({}, says, { outcome: (says.outcome + ' ' + text).trim() });
  }
  return says;
}

// The live region's lines (#spokenOutcome, #spokenLives, #spokenLevel) follow the panel: each is
// written only when what it says changes, so that a screen reader hears each change once.
export function createPanelReader() {
  const lines = {
    outcome: document.getElementById('spokenOutcome'),
    lives: document.getElementById('spokenLives'),
    level: document.getElementById('spokenLevel'),
  };
  const reading = { outcomeLine: 0 };
  let says = { outcome: '', lives: '', level: '' };

  function drawn(text) {
    says = panelSays(says, reading, text);
    for (const [part, line] of Object.entries(lines)) {
      if (line.textContent !== says[part]) line.textContent = says[part];
    }
  }

  return { drawn };
}
