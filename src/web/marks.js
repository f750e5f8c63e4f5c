// What the page draws over the screen, on the overlay canvas: named layers
// (the pixels of the block pointed at, the outline of the clicked pixel),
// each a function that draws on a 2D context in canvas pixels. The export
// draws the same layers onto its picture.
"use strict";

window.pixelpipeMarks = (() => {
  const overlay = document.getElementById("overlay");
  const screenCanvas = document.getElementById("screen");
  const layers = new Map();

  // The canvas square of virtual pixel (x, y) of `grid` [columns, rows] at
  // pixel size `size`: virtual pixel k is centred at
  // (k + 0.5) * side / (columns - 0.5), as the screen places it.
  function square(x, y, grid, size, width = screenCanvas.width, height = screenCanvas.height) {
    const [columns, rows] = grid;
    const cx = (x + 0.5) * width / (columns - 0.5);
    const cy = height - (y + 0.5) * height / (rows - 0.5);
    return { left: cx - size / 2, top: cy - size / 2, size };
  }

  function drawLayers(context, names = [...layers.keys()]) {
    for (const name of names) {
      const draw = layers.get(name);
      if (draw) draw(context);
    }
  }

  function redraw() {
    overlay.width = screenCanvas.width;
    overlay.height = screenCanvas.height;
    drawLayers(overlay.getContext("2d"));
  }

  return {
    square,
    // Layer `name` drawn by `draw(context)`, or removed with null.
    set(name, draw) {
      if (!draw && !layers.has(name) && overlay.width === screenCanvas.width &&
        overlay.height === screenCanvas.height) return;
      if (draw) layers.set(name, draw);
      else layers.delete(name);
      redraw();
    },
    redraw,
    // Draws layers `names` (all if none are named) on `context`.
    drawLayers,
    has: (name) => layers.has(name),
  };
})();

// The clicked virtual pixel stays outlined until the next click (one off
// the grid takes the outline away); it follows the pixel size.
(() => {
  // On whole canvas pixels, so that the outline is sharp.
  function outline(context, square) {
    const left = Math.round(square.left), top = Math.round(square.top), size = square.size;
    context.lineWidth = 2;
    context.strokeStyle = "#000";
    context.strokeRect(left - 2, top - 2, size + 4, size + 4);
    context.strokeStyle = "#ff0";
    context.strokeRect(left - 1, top - 1, size + 2, size + 2);
  }

  pixelpipePage.onChange(() => {
    const at = Module._pageClickedPixel() >> 2;
    const [on, x, y] = Module.HEAP32.subarray(at, at + 3);
    const timeline = pixelpipeTimeline.current;
    if (!on || !timeline) {
      pixelpipeMarks.set("clicked", null);
      return;
    }
    pixelpipeMarks.set("clicked", (context) =>
      outline(context, pixelpipeMarks.square(x, y, timeline.grid, timeline.pixelSize)));
  });
})();
