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
  let timeline = null;

  function currentBlock() {
    const step = timeline.step;
    return step.on ? timeline.blocks.find((b) => b.block === step.block) : undefined;
  }

  // "1 point", "3 points", "1 triangle": what the block draws.
  function blockLabel(block) {
    const count = block.type === "points" ? block.vertices : 1;
    const noun = block.type === "points" ? "point" : "triangle";
    return `${count} ${noun}${count === 1 ? "" : "s"}`;
  }

  // The current block's chip is tinted as far as its tests are done.
  function tintDone(chip, block, test) {
    const done = block.tested ? 100 * (test < 0 ? 1 : Math.min(test, block.tested) / block.tested) : 100;
    chip.style.background = `linear-gradient(to right, #36c ${done}%, #8a9bbd ${done}%)`;
  }

  function chipFor(block) {
    const chip = document.createElement("button");
    chip.type = "button";
    chip.textContent = blockLabel(block);
    chip.title = `block ${block.block}: ${block.tested} tested, ${block.inside} inside, ` +
      `${block.drawn} drawn, ${block.hidden} hidden` +
      (block.otherwise === undefined ? "" : `; your stages decided otherwise at ${block.otherwise}`);
    const step = timeline.step;
    if (step.on && block.block === step.block) {
      chip.className = "current";
      tintDone(chip, block, step.test);
    } else if (!step.on || block.block < step.block) {
      chip.className = "done";
    }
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

  // The squares of the virtual pixels the block drew, as the screen places them.
  function mark(block) {
    const address = Module._pageBlockPixels(block);   // may grow the heap: read it after
    const found = Module.HEAP32.slice(address >> 2, (address >> 2) + 1 + 2 * Module.HEAP32[address >> 2]);
    const { grid, pixelSize } = timeline;
    pixelpipeMarks.set("block", (context) => {
      context.fillStyle = "rgba(255, 0, 255, 0.5)";
      for (let i = 0; i < found[0]; i++) {
        const { left, top, size } = pixelpipeMarks.square(found[1 + 2 * i], found[2 + 2 * i], grid, pixelSize);
        context.fillRect(left, top, size, size);
      }
    });
  }

  function unmark() {
    pixelpipeMarks.set("block", null);
  }

  slider.addEventListener("input", () => {
    const block = currentBlock();
    if (block) call(Module._pageStepTo, block.block, Number(slider.value));
  });
  depth.addEventListener("change", () => {
    if (depth.checked !== timeline.step.depth) call(Module._pageKey, "z".charCodeAt(0));
  });

  // The blocks of the timeline JSON (as the snapshot program's --timeline
  // --json prints it) as the chips read them: [{ block, type, vertices,
  // tested, inside, drawn, hidden, otherwise }].
  function blocksOf(frame) {
    return frame.blocks.map((b) => ({ block: b.block, type: b.type, vertices: b.corners.length,
      tested: b.tested, inside: b.inside, drawn: b.drawn, hidden: b.hidden, otherwise: b.stages?.otherwise }));
  }

  // The timeline JSON, 1.6 MB for 2,000 triangles, decoded at its known length.
  function timelineJson() {
    const at = Module._pageTimeline();
    return new TextDecoder().decode(Module.HEAPU8.subarray(at, at + Module._pageTimelineLength()));
  }

  // The timeline JSON is written, parsed and turned into chips after the
  // picture is painted (a frame of many blocks takes some 20 ms), once for
  // all the changes before then; until it is, the blocks are the last
  // strip's, and the grid, pixel size and cursor already the new ones.
  let pending = null;
  function showStrip(done) {
    pending = null;
    timeline = { ...timeline, blocks: blocksOf(JSON.parse(timelineJson())) };
    chips.replaceChildren(...timeline.blocks.map(chipFor));
    showSlider();
    window.pixelpipeCaption?.changed();
    done();
  }
  function stripLater() {
    pending ??= new Promise((done) => requestAnimationFrame(() => setTimeout(() => showStrip(done))));
  }

  return {
    // The frame's grid, pixel size and cursor as last told; its blocks as
    // the strip shows them.
    get current() { return timeline; },
    // Resolves once the strip shows the frame and cursor last told.
    get shown() { return pending ?? Promise.resolve(); },
    get pending() { return pending !== null; },
    changed() {
      const view = JSON.parse(Module.UTF8ToString(Module._pageView()));
      const step = { ...view.step, depth: view.depth_view, difference: view.difference_view };
      timeline = { grid: view.grid, pixelSize: view.pixel_size, blocks: timeline?.blocks ?? [], step };
      depth.checked = step.depth;
      window.pixelpipeStageView.changed(step);
      unmark();
      stripLater();
    },
  };
})();
