// The screen's size on the page: the canvas keeps the program's pixels and
// is shown as large as the room beside the editor allows (whole multiples
// when it grows, never smoothed), with the overlay over it. Present shows
// the screen, what is under it and the output full-screen, with larger
// text, for a projector.
"use strict";

window.pixelpipeLayout = (() => {
  const screenCanvas = document.getElementById("screen");
  const overlay = document.getElementById("overlay");
  const frame = document.getElementById("frame");
  const screenSide = document.getElementById("screenSide");
  const scriptSide = document.getElementById("scriptSide");
  const present = document.getElementById("present");
  const Margin = 8;

  const SwitchLine = 24;
  const ComparisonShare = 0.45;   // of the height, while presenting with the comparison on
  // The height of what sits under the screen in its column. The
  // comparison's pictures, which take their size from the column, count as
  // its switch's line alone, so that the page's layout settles in one pass.
  function heightUnder() {
    let height = 0;
    for (const part of screenSide.children) {
      if (part === frame || !(part.compareDocumentPosition(frame) & Node.DOCUMENT_POSITION_PRECEDING)) continue;
      height += part.id === "gpu-compare" ? SwitchLine : part.getBoundingClientRect().height;
    }
    return height;
  }

  const presenting = () => document.body.classList.contains("presenting");
  const comparing = () => !!document.getElementById("gpu-switch")?.checked;

  // The scale of the screen in the room it has: a whole number from 1 up,
  // a fraction below.
  function scaleFor(roomWidth, roomHeight) {
    const scale = Math.min(roomWidth / screenCanvas.width, roomHeight / screenCanvas.height);
    return scale >= 1 ? Math.floor(scale) : Math.max(scale, 0.1);
  }

  function fit() {
    const border = frame.offsetWidth - frame.clientWidth + 12;   // the frame's padding and border
    const scriptWidth = presenting() ? scriptSide.getBoundingClientRect().width
      : parseFloat(getComputedStyle(scriptSide).minWidth) || 320;
    const roomWidth = document.documentElement.clientWidth - scriptWidth - 2 * Margin - 24 - border;
    const top = frame.getBoundingClientRect().top + window.scrollY;
    let roomHeight = window.innerHeight - top - heightUnder() - border - Margin;
    // Presenting, the comparison's row shares the screen's height.
    if (presenting() && comparing()) roomHeight *= 1 - ComparisonShare;
    const scale = scaleFor(roomWidth, roomHeight);
    const width = Math.round(screenCanvas.width * scale), height = Math.round(screenCanvas.height * scale);
    for (const canvas of [screenCanvas, overlay, document.getElementById("exercisePicture")]) {
      canvas.style.width = `${width}px`;
      canvas.style.height = `${height}px`;
    }
  }

  async function setPresenting(on) {
    document.body.classList.toggle("presenting", on);
    present.textContent = on ? "End presentation" : "Present";
    try {
      if (on && !document.fullscreenElement) await document.documentElement.requestFullscreen();
      if (!on && document.fullscreenElement) await document.exitFullscreen();
    } catch {
      // The browser refused full screen: the presentation stays in the window.
    }
    fit();
  }

  present.addEventListener("click", () => setPresenting(!document.body.classList.contains("presenting")));
  document.addEventListener("fullscreenchange", () => {
    if (!document.fullscreenElement && document.body.classList.contains("presenting")) setPresenting(false);
  });
  // A new picture changes the layout only with the canvas's size; the fit
  // waits for the next browser frame, so that a run's picture is not held
  // up by a layout of the whole page.
  let fitted = "", asked = 0;
  function fitLater() {
    if (!asked) asked = requestAnimationFrame(() => {
      asked = 0;
      fit();
    });
  }
  pixelpipePage.onChange(() => {
    const size = `${screenCanvas.width}x${screenCanvas.height}`;
    if (size === fitted) return;
    fitted = size;
    fitLater();
  });
  window.addEventListener("resize", fitLater);
  document.getElementById("gpu-switch")?.addEventListener("change", fitLater);
  fit();
  return { fit };
})();
