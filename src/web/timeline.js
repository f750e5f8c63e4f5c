// The timeline strip under the screen: one chip per block of the frame in
// drawing order (pointing at one marks the pixels it drew, a click steps to
// its end), a slider over the pixel tests of the current block, and the
// depth-view switch. The program says when its frame or cursor changed.
"use strict";

window.pixelpipeTimeline = (() => {
  const chips = document.getElementById("chips");
  const slider = document.getElementById("tests");
  const testCount = document.getElementById("test-count");
  const depth = document.getElementById("depth");
  const overlay = document.getElementById("overlay");
  const screenCanvas = document.getElementById("screen");
  let timeline = null;

  function currentBlock() {
    const step = timeline.step;
    return step.on ? timeline.blocks.find((b) => b.block === step.block) : undefined;
  }

  function chipFor(block) {
    const chip = document.createElement("button");
    chip.type = "button";
    chip.textContent = `${block.block} ${block.type === "points" ? "points" : "triangle"}`;
    chip.title = `block ${block.block}: ${block.tested} tested, ${block.inside} inside, ` +
      `${block.drawn} drawn, ${block.hidden} hidden` +
      (block.otherwise === undefined ? "" : `; your stages decided otherwise at ${block.otherwise}`);
    const step = timeline.step;
    if (step.on && block.block === step.block) chip.className = "current";
    else if (!step.on || block.block < step.block) chip.className = "done";
    chip.addEventListener("mouseenter", () => mark(block.block));
    chip.addEventListener("mouseleave", unmark);
    chip.addEventListener("click", () => call(Module._pageStepTo, block.block, -1));
    return chip;
  }

  function showSlider() {
    const block = currentBlock();
    slider.disabled = !block;
    slider.max = block ? block.tested : 0;
    const test = block ? (timeline.step.test < 0 ? block.tested : timeline.step.test) : 0;
    slider.value = test;
    testCount.textContent = block ? `block ${block.block}: test ${test} of ${block.tested}` : "the whole frame";
  }

  // The squares of the virtual pixels the block drew, as the screen places
  // them: virtual pixel k is centred at (k + 0.5) * size / (columns - 0.5).
  function mark(block) {
    unmark();
    const address = Module._pageBlockPixels(block);   // may grow the heap: read it after
    const found = Module.HEAP32.subarray(address >> 2);
    const [columns, rows] = timeline.grid;
    const size = timeline.pixelSize;
    const context = overlay.getContext("2d");
    context.fillStyle = "rgba(255, 0, 255, 0.5)";
    for (let i = 0; i < found[0]; i++) {
      const x = (found[1 + 2 * i] + 0.5) * overlay.width / (columns - 0.5);
      const y = overlay.height - (found[2 + 2 * i] + 0.5) * overlay.height / (rows - 0.5);
      context.fillRect(x - size / 2, y - size / 2, size, size);
    }
  }

  function unmark() {
    overlay.width = screenCanvas.width;
    overlay.height = screenCanvas.height;
  }

  slider.addEventListener("input", () => {
    const block = currentBlock();
    if (block) call(Module._pageStepTo, block.block, Number(slider.value));
  });
  depth.addEventListener("change", () => {
    if (depth.checked !== timeline.step.depth) call(Module._pageKey, "z".charCodeAt(0));
  });

  return {
    changed() {
      timeline = JSON.parse(Module.ccall("pageTimeline", "string", [], []));
      chips.replaceChildren(...timeline.blocks.map(chipFor));
      showSlider();
      depth.checked = timeline.step.depth;
      window.pixelpipeStageView.changed(timeline.step);
      unmark();
    },
  };
})();
