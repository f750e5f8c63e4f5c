// The depth view's legend, beside the picture while the view is on: the
// greys with the range of depths the program printed (nearer darker), the
// pale blue of pixels never written, the ring of the current pixel, and a
// "what is this?" link into the concept notes.
"use strict";

window.pixelpipeDepthLegend = (() => {
  const legend = document.getElementById("depthLegend");
  const css = (rgb) => `rgb(${rgb.join(", ")})`;

  function swatch(background, text, ring = false) {
    const entry = document.createElement("span");
    const mark = document.createElement("span");
    mark.className = ring ? "swatch ring" : "swatch";
    mark.style[ring ? "borderColor" : "background"] = background;
    entry.append(mark, text);
    return entry;
  }

  function rangeEntry({ range, dark, light }) {
    if (!range) return "no depth written yet";
    const [nearest, farthest] = range;
    if (farthest === undefined) return swatch(css(dark), `every depth written is ${nearest}`);
    return swatch(`linear-gradient(to right, ${css(dark)}, ${css(light)})`,
      `nearer is darker: ${nearest} (dark) … ${farthest} (light)`);
  }

  function changed() {
    const shown = JSON.parse(Module.UTF8ToString(Module._pageDepthLegend()));
    legend.hidden = !shown.on;
    if (!shown.on) return legend.replaceChildren();
    legend.replaceChildren(rangeEntry(shown), swatch(css(shown.never), "never written"),
      swatch(css(shown.ring), "the current pixel, while stepping", true),
      pixelpipeConcepts.whatLink("depth-view", "The depth buffer as greys: nearest dark, farthest light.", true));
  }

  pixelpipePage.onChange(changed);
  return { changed };
})();
