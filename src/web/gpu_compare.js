// The "Compare with GPU" switch: the frame on the page drawn again by the
// browser's WebGL2 (webgl_replay.js), compared by the program's own
// comparison library, shown as three gridded canvases (pixelpipe, WebGL,
// the difference: by kind, same grey, only pixelpipe magenta, only WebGL
// cyan, colour differs yellow; or by cause, with its legend) with the
// counts by cause and which GL drew it.
// A click on any of them prints that pixel's history with its reference
// entry. Where WebGL2 is missing the switch says so in one line and the
// rest of the page goes on without it.
"use strict";

window.pixelpipeCompare = (() => {
  const Titles = ["pixelpipe", "WebGL", "difference"];
  const GridColour = "#999";
  const CanvasSide = 320;   // the largest side a canvas aims at, in screen pixels
  const style = document.createElement("style");
  style.textContent = `#gpu-compare { margin-top: 8px; font-size: 13px; }
    #gpu-canvases { display: flex; gap: 8px; flex-wrap: wrap; }
    #gpu-canvases figure { margin: 4px 0; text-align: center; }
    #gpu-canvases canvas { background: #fff; border: 1px solid #888; }
    #gpu-diff-by { max-width: 100%; font-size: 12px; }
    #gpu-legend { font-size: 12px; }
    #gpu-legend span { margin-right: 8px; white-space: nowrap; }
    #gpu-legend span::before { content: ""; display: inline-block; width: 10px; height: 10px; margin-right: 4px;
      border: 1px solid #888; background: var(--swatch); }`;
  document.head.append(style);
  const section = document.createElement("div");
  section.id = "gpu-compare";
  section.innerHTML = `<label><input id="gpu-switch" type="checkbox"> Compare with GPU</label>
    <span id="gpu-status"></span>
    <div id="gpu-canvases"></div>
    <div id="gpu-legend"></div>
    <pre id="gpu-counts"></pre>`;
  document.getElementById("timeline").after(section);
  const toggle = section.querySelector("#gpu-switch");
  const status = section.querySelector("#gpu-status");
  const counts = section.querySelector("#gpu-counts");
  const legend = section.querySelector("#gpu-legend");

  const canvases = Titles.map((title) => {
    const figure = document.createElement("figure");
    figure.dataset.name = title;   // the caption may hold more than the title
    const canvas = document.createElement("canvas");
    canvas.setAttribute("aria-label", `${title}: click a virtual pixel for its history`);
    figure.append(canvas, Object.assign(document.createElement("figcaption"), { textContent: title }));
    section.querySelector("#gpu-canvases").append(figure);
    return canvas;
  });
  // The difference's caption chooses what it shows: a line of its own
  // would cost the screen above its height.
  const diffBy = document.createElement("select");
  diffBy.id = "gpu-diff-by";
  diffBy.setAttribute("aria-label", "what the difference shows");
  diffBy.append(new Option("difference", "kind"), new Option("difference by cause", "cause"));
  canvases[2].nextSibling.replaceChildren(diffBy);
  let webgl;   // undefined until first asked for; null where WebGL2 is missing
  let shown = null;   // { input, result, cell }

  function cellSize(input) {
    const [columns, rows] = input.grid;
    return Math.max(1, Math.min(input.pixelSize, Math.floor(CanvasSide / Math.max(columns, rows))));
  }

  // Picture `which` of the program's, one cell per virtual pixel, with
  // grid lines where the cells are large enough to show them.
  function paint(canvas, which, grid, cell) {
    const [columns, rows] = grid;
    const address = Module._pageComparePicture(which);
    const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, address, columns * rows * 4);
    const small = document.createElement("canvas");
    small.width = columns;
    small.height = rows;
    small.getContext("2d").putImageData(new ImageData(pixels.slice(), columns, rows), 0, 0);
    canvas.width = columns * cell;
    canvas.height = rows * cell;
    const context = canvas.getContext("2d");
    context.imageSmoothingEnabled = false;
    context.drawImage(small, 0, 0, canvas.width, canvas.height);
    if (cell < 4) return;
    context.fillStyle = GridColour;
    for (let x = 0; x <= columns; x++) context.fillRect(x * cell, 0, 1, canvas.height);
    for (let y = 0; y <= rows; y++) context.fillRect(0, y * cell, canvas.width, 1);
  }

  function countsText(result) {
    const c = result.counts;
    const causes = Object.entries(result.causes).map(([name, n]) => `${name} ${n}`).join(", ");
    return `drawn by: ${result.renderer} (the counts in docs/reference.md are llvmpipe's)\n` +
      `grid ${result.grid[0]} x ${result.grid[1]}\n` +
      `same ${c.same}, colour differs ${c.colour}, only pixelpipe ${c.only_pixelpipe}, only WebGL ${c.only_gl}\n` +
      `causes: ${causes}`;
  }

  // The causes' colours, while the difference shows them (the kinds'
  // are told where the difference is explained). Kept short: the screen
  // above is scaled to the height this column leaves.
  function showLegend() {
    const entries = diffBy.value !== "cause" ? []
      : JSON.parse(Module.UTF8ToString(Module._pageCompareLegend())).map(({ cause, colour }) =>
        [cause, `rgb(${colour.join(", ")})`]);
    legend.replaceChildren(...entries.map(([name, colour]) => {
      const swatch = document.createElement("span");
      swatch.textContent = name;
      swatch.style.setProperty("--swatch", colour);
      return swatch;
    }));
  }

  // Why the counts in docs/reference.md, drawn by the reference program with Mesa's
  // llvmpipe, may be others than this GL's: a few words on the renderer's
  // line, as every line here costs the screen above its height, and the
  // reason in its tooltip.
  counts.title = "The counts in docs/reference.md are llvmpipe's (Mesa's software GL, through pixelpipe-reference). This GL " +
    "rounds colours, depths and texture coordinates its own way, so its counts may differ, and where its " +
    "picture parts from llvmpipe's even with pixelpipe's conventions a pixel can stay unexplained.";

  function paintDifference() {
    if (!shown) return;
    paint(canvases[2], diffBy.value === "cause" ? 5 : 2, shown.input.grid, shown.cell);
    showLegend();
  }

  function compare() {
    const input = JSON.parse(Module.UTF8ToString(Module._pageCompareRecord()));
    const subpixelBits = pixelpipeWebglReplay.draw(webgl, Module, input);
    const json = Module.ccall("pageCompareRun", "number", ["string", "number"], [webgl.renderer, subpixelBits]);
    const result = JSON.parse(Module.UTF8ToString(json));
    const cell = cellSize(input);
    canvases.forEach((canvas, which) => paint(canvas, which, input.grid, cell));
    counts.textContent = countsText(result);
    shown = { input, result, cell };
    paintDifference();
  }

  function openWebgl() {
    if (webgl !== undefined) return webgl;
    try {
      webgl = pixelpipeWebglReplay.open(Module);
    } catch (e) {
      webgl = null;
      status.textContent = `No comparison with the GPU: ${e.message}.`;
      return webgl;
    }
    if (!webgl) status.textContent = "No comparison with the GPU: this browser gives the page no WebGL2.";
    return webgl;
  }

  function changed() {
    if (!toggle.checked || !openWebgl()) return;
    try {
      call(compare);
      status.textContent = "";
    } catch (e) {
      status.textContent = `No comparison with the GPU: ${e.message}.`;
      shown = null;
      counts.textContent = "";
      canvases.forEach((canvas) => canvas.getContext("2d").clearRect(0, 0, canvas.width, canvas.height));
    }
  }

  // Everything but the switch and its status shows only while it is on.
  const shownWhenOn = [section.querySelector("#gpu-canvases"), counts, legend];
  toggle.addEventListener("change", () => {
    shownWhenOn.forEach((element) => { element.hidden = !toggle.checked; });
    changed();
  });
  shownWhenOn.forEach((element) => { element.hidden = true; });
  diffBy.addEventListener("change", () => call(paintDifference));

  canvases.forEach((canvas) => canvas.addEventListener("mousedown", (event) => {
    if (event.button !== 0 || !shown) return;
    const box = canvas.getBoundingClientRect();
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width / shown.cell);
    const yFromTop = Math.floor((event.clientY - box.top) * canvas.height / box.height / shown.cell);
    call(Module._pageCompareHistory, x, shown.input.grid[1] - 1 - yFromTop);
  }));

  return {
    changed,
    // What the last comparison found (the reference program's JSON), for
    // the page's tests.
    get result() { return shown && shown.result; },
    // Picture `which` (0 pixelpipe, 1 WebGL, 2 difference, 3 WebGL at
    // pixelpipe's sampling point, 4 also with its interpolation, 5 the
    // difference by cause) as RGB bytes
    // of the grid, top row first.
    picture(which) {
      const [columns, rows] = shown.input.grid;
      const address = Module._pageComparePicture(which);
      const rgba = Module.HEAPU8.subarray(address, address + columns * rows * 4);
      return Array.from(rgba.filter((_, i) => i % 4 !== 3));
    },
  };
})();
