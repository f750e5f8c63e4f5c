// The view a copied link carries beside the script: the pixel size (px),
// the frame of a paused animation (frame), the step cursor (step=BLOCK or
// BLOCK.TEST), the depth view (depth=1) and the comparison (gpu=1), so that
// the link opens on "block 2, test 40, depth on". A value that means
// nothing is left out.
"use strict";

window.pixelpipeViewLink = (() => {
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));

  async function settled() {
    while (playground.ready() && Module._pageBusy() > 0) await nextFrame();
  }

  // The view on the page as the link's parameters after the script's.
  function current() {
    const timeline = pixelpipeTimeline.current;
    const view = new URLSearchParams();
    if (!timeline) return "";
    view.set("px", timeline.pixelSize);
    const { step } = timeline;
    if (step.on) view.set("step", step.test >= 0 ? `${step.block}.${step.test}` : `${step.block}`);
    else if (Module._pageFrameCount() > 1 && Module._pagePaused()) view.set("frame", Module._pageFrameShown());
    if (step.depth) view.set("depth", "1");
    if (document.getElementById("gpu-switch")?.checked) view.set("gpu", "1");
    return view.toString();
  }

  const whole = (text, low, high) => (/^\d{1,6}$/.test(text ?? "") && Number(text) >= low && Number(text) <= high
    ? Number(text) : null);

  // Puts the page in the view of the address's parameters, once the
  // script it starts with is drawn.
  async function apply() {
    const view = new URLSearchParams(location.hash.slice(1));
    const size = whole(view.get("px"), 1, 40);
    if (size !== null) call(Module._pageSetPixelSize, size);
    const step = (view.get("step") || "").match(/^(\d{1,6})(?:\.(\d{1,9}))?$/);
    if (step) call(Module._pageStepTo, Number(step[1]), step[2] === undefined ? -1 : Number(step[2]));
    if (view.get("depth") === "1") call(Module._pageKey, "z".charCodeAt(0));
    await settled();
    const frame = whole(view.get("frame"), 1, 1e6);
    if (frame !== null && !step) call(Module._pageShowFrame, frame);
    const compare = document.getElementById("gpu-switch");
    if (view.get("gpu") === "1" && compare && !compare.checked) {
      compare.checked = true;
      compare.dispatchEvent(new Event("change"));
    }
    await settled();
  }

  return { current, apply };
})();
