// What the browser draws for the game: its lines of text, rendered on an offscreen canvas, and
// the pixels of the pictures the browser decoded while the page loaded.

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
