// Help where it is needed: the pixel history's lines, the depth view and
// the comparison's difference picture carry a short explanation (a
// tooltip) and a "what is this?" link into the concept notes
// (concepts.html); the Keys link at the top opens the key table.
"use strict";

window.pixelpipeConcepts = (() => {
  const Notes = "concepts.html";
  // History lines by their start, the note that explains them, and its gist.
  const Lines = [
    [/^pixel \(/, "sample-point", "The pipeline tests each virtual pixel at one point, its integer coordinates."],
    [/^  corners \(x, y, depth, w\)/, "w", "The corners after the transformation; w is the fourth coordinate, " +
      "which grows with the distance under a perspective projection."],
    [/^  weights /, "weights", "How much each corner counts at the sample point; all three at 0 or above: inside."],
    [/^  beyond the edge /, "fill-rule", "A negative weight: the sample point lies beyond that edge."],
    [/^  depth /, "depth-test", "Drawn only if strictly nearer than the depth the buffer holds."],
    [/^  texture \(s, t\)/, "texel", "The texture coordinates at the pixel and the texel they land in."],
    [/^depth view: /, "depth-view", "The depth buffer as greys: nearest dark, farthest light."],
  ];

  // A link without text, so that the line reads as the program printed it;
  // the page draws it as a question mark. `visible`: shown as a link of the
  // page's own, not of a printed line.
  function whatLink(note, gist, visible = false) {
    const link = document.createElement("a");
    link.className = visible ? "what visible" : "what";
    link.href = `${Notes}#${note}`;
    link.target = "_blank";
    link.title = `${gist} What is this?`;
    link.setAttribute("aria-label", "what is this?");
    return link;
  }

  // Gives the output pane's `line`, printed as `text`, its explanation.
  function annotate(line, text) {
    const found = Lines.find(([start]) => start.test(text));
    if (!found) return;
    const [, note, gist] = found;
    line.title = gist;
    // At the end of the line, before its line break.
    const last = line.lastChild;
    if (last?.nodeType === Node.TEXT_NODE && last.data.endsWith("\n")) {
      last.data = last.data.slice(0, -1);
      line.append(whatLink(note, gist), "\n");
    } else {
      line.append(whatLink(note, gist));
    }
  }

  // A visible "what is this?" link after `element`.
  function linkAfter(element, note, gist) {
    element.after(whatLink(note, gist, true));
  }

  linkAfter(document.getElementById("depth").closest("label"), "depth-view",
    "The depth buffer instead of the colours: nearest dark, farthest light.");
  const figures = document.querySelectorAll("#gpu-canvases figcaption");
  if (figures.length) {
    linkAfter(figures[figures.length - 1], "difference",
      "Grey the same, magenta only pixelpipe, cyan only the GPU, yellow both in different colours.");
  }

  document.getElementById("keysLink").addEventListener("click", (event) => {
    event.preventDefault();
    const keys = document.getElementById("keys");
    keys.open = true;
    keys.scrollIntoView({ block: "nearest" });
  });

  return { annotate, whatLink };
})();
