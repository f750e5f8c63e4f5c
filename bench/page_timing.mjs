// What the page benchmarks time, shared by playground_bench.mjs and
// paired_page_bench.mjs.

// 2,000 small triangles, each its own block, on a 50 x 40 lattice.
export const ManyTriangles = `for i = 0, 1999 do
  local x, y = (i % 50) / 25 - 1, math.floor(i / 50) / 20 - 1
  myBegin(TRIANGLES)
  myColor(i % 7 / 6, i % 5 / 4, i % 3 / 2)
  myVertex(x, y, 0) myVertex(x + 0.04, y, 0) myVertex(x, y + 0.05, 0)
  myEnd()
end
`;

// One keystroke's edit (a space at the end of the text, as CodeMirror makes
// it) and the run Auto-run starts after its pause, until the picture is on
// the canvas (for an animation: its frames drawn, the first shown); then to
// the next browser frame; then until the timeline strip shows it (drawn
// after the picture, where the page has `pixelpipeTimeline.shown`).
export async function keystrokeToPicture(screen, text, repeats) {
  return screen.page.evaluate(async ({ text, repeats }) => {
    document.getElementById("autorun").checked = false;
    editor.setText(text);
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const picture = [], painted = [], strip = [];
    for (let i = 0; i < repeats; i++) {
      while (Module._pageBusy() > 0) await nextFrame();
      await nextFrame();
      const start = performance.now();
      const view = editor.view;
      view.dispatch({ changes: { from: view.state.doc.length, insert: " " } });
      runScript();
      picture.push(performance.now() - start);
      await nextFrame();
      painted.push(performance.now() - start);
      await pixelpipeTimeline.shown;
      strip.push(performance.now() - start);
      // The next edit starts on a page laid out and painted with the strip.
      await nextFrame();
    }
    return { picture, painted, strip };
  }, { text, repeats });
}
