// Figures for slides: "Save picture" downloads the screen as a PNG at its
// own scale (one PNG pixel per canvas pixel, the grid and the step's ring
// as drawn, the clicked pixel's outline when shown); each comparison
// picture has its own Save; "Save animation" downloads an animation's
// frames as an animated PNG, lossless, one frame per frame of the scene.
"use strict";

window.pixelpipeExport = (() => {
  const screenCanvas = document.getElementById("screen");
  const tools = document.getElementById("screenTools");
  const FrameMs = 40;   // 25 frames a second

  function button(label, title) {
    const b = document.createElement("button");
    b.textContent = label;
    b.title = title;
    return b;
  }
  const savePicture = button("Save picture", "the screen as a PNG at its own scale");
  const saveAnimation = button("Save animation", "the animation's frames as an animated PNG");
  saveAnimation.hidden = true;
  tools.append(savePicture, saveAnimation);

  function download(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  // The pixels of `canvas` with the overlay's layers `layers` drawn over them.
  function pixelsOf(canvas, layers = []) {
    const copy = new OffscreenCanvas(canvas.width, canvas.height);
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    if (layers.length) pixelpipeMarks.drawLayers(context, layers.filter((name) => pixelpipeMarks.has(name)));
    return context.getImageData(0, 0, canvas.width, canvas.height).data;
  }

  async function screenPicture() {
    return pixelpipePng.picture(pixelsOf(screenCanvas, ["clicked"]), screenCanvas.width, screenCanvas.height);
  }

  // Every frame of the scene on the page, from the first.
  async function animation() {
    const count = Module._pageFrameCount(), frames = [];
    for (let frame = 1; frame <= count; frame++) {
      const at = Module._pageFrameRGBA(frame);   // may grow the heap: read it after
      frames.push(Module.HEAPU8.slice(at, at + screenCanvas.width * screenCanvas.height * 4));
    }
    return pixelpipePng.animation(frames, screenCanvas.width, screenCanvas.height, FrameMs);
  }

  savePicture.addEventListener("click", async () => download(await screenPicture(), "pixelpipe.png"));
  saveAnimation.addEventListener("click", async () => download(await animation(), "pixelpipe-animation.png"));

  // A Save under each of the comparison's pictures.
  for (const figure of document.querySelectorAll("#gpu-canvases figure")) {
    const canvas = figure.querySelector("canvas");
    const name = figure.dataset.name.replace(/\W+/g, "-").toLowerCase();
    const save = button("Save", `the ${name} picture as a PNG`);
    save.className = "saveFigure";
    save.addEventListener("click", async () =>
      download(await pixelpipePng.picture(pixelsOf(canvas), canvas.width, canvas.height), `pixelpipe-${name}.png`));
    figure.append(save);
  }

  pixelpipePage.onChange(() => {
    saveAnimation.hidden = Module._pageFrameCount() <= 1;
  });
  return { screenPicture, animation };
})();
