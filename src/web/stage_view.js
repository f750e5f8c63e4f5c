// The "differs from pixelpipe" switch: the difference view on and off, as
// the workbench key v, kept in step with the program's own state.
"use strict";

window.pixelpipeStageView = (() => {
  const box = document.getElementById("difference");
  let shown = false;

  box.addEventListener("change", () => {
    if (box.checked !== shown) call(Module._pageKey, "v".charCodeAt(0));
  });

  return {
    changed(step) {
      shown = step.difference;
      box.checked = shown;
    },
  };
})();
