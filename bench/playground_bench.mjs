// The playground's speed in headless Chromium: from the last keystroke in
// the editor to the script's picture on the canvas (Auto-run's pause left
// out) for every example, three still ones with four stages of their own
// called at every pixel, and a 2,000-triangle script, and the first load of
// the page to its first picture. Run by scripts/web-bench (after
// web_bench.mjs, which reports what the page downloads); prints a report.
import fs from "node:fs";
import path from "node:path";
import { root, startPageServer } from "../tests/web/harness.mjs";

const Repeats = Number(process.env.WEB_BENCH_REPEATS || 20);

// 2,000 small triangles, each its own block, on a 50 x 40 lattice.
const ManyTriangles = `for i = 0, 1999 do
  local x, y = (i % 50) / 25 - 1, math.floor(i / 50) / 20 - 1
  myBegin(TRIANGLES)
  myColor(i % 7 / 6, i % 5 / 4, i % 3 / 2)
  myVertex(x, y, 0) myVertex(x + 0.04, y, 0) myVertex(x, y + 0.05, 0)
  myEnd()
end
`;

// The four stages called at every pixel of a triangle's box, written as a
// student writes them: each is one Lua call per pixel.
const PixelStages = `stage.weights = function(px, py, ax, ay, bx, by, cx, cy)
  local function edge(x0, y0, x1, y1, x, y) return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) end
  return edge(bx, by, cx, cy, px, py) / edge(bx, by, cx, cy, ax, ay),
         edge(cx, cy, ax, ay, px, py) / edge(cx, cy, ax, ay, bx, by),
         edge(ax, ay, bx, by, px, py) / edge(ax, ay, bx, by, cx, cy)
end
stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end
stage.depth = function(z, buffer) return z < buffer end
stage.colour = function(a, b, c, r0, g0, b0, r1, g1, b1, r2, g2, b2)
  return a * r0 + b * r1 + c * r2, a * g0 + b * g1 + c * g2, a * b0 + b * b1 + c * b2
end
`;
const Staged = ["c.lua", "d.lua", "shared_edge.lua"];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(1) + " ms";

// One keystroke's edit (a space at the end of the text, as CodeMirror makes
// it) and the run Auto-run starts after its pause, until the picture is on
// the canvas (for an animation: its frames drawn, the first shown); then to
// the next browser frame.
async function keystrokeToPicture(screen, text) {
  return screen.page.evaluate(async ({ text, repeats }) => {
    document.getElementById("autorun").checked = false;
    editor.setText(text);
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    const picture = [], painted = [];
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
    }
    return { picture, painted };
  }, { text, repeats: Repeats });
}

// From the start of navigation (new browser context, so a cold cache) to
// the first picture of the script given by the address.
async function firstLoad(pages, scene) {
  const screen = await pages.open({ scene });
  const took = await screen.page.evaluate(() => performance.now());
  await screen.close();
  return took;
}

const examples = fs.readdirSync(path.join(root, "scenes")).filter((name) => name.endsWith(".lua")).sort();
const pages = await startPageServer();
try {
  console.log(`Chromium ${pages.browser.version()}, headless, median of ${Repeats} runs`);
  console.log("last keystroke to the picture on the canvas (to the next browser frame):");
  for (const size of [20, 1]) {
    const screen = await pages.open();
    if (size === 1) await screen.press("/");
    for (const name of examples) {
      const text = fs.readFileSync(path.join(root, "scenes", name), "utf8");
      const run = await keystrokeToPicture(screen, text);
      console.log(`  ${name.padEnd(22)} pixel size ${String(size).padStart(2)}: ` +
        `${ms(median(run.picture))} (${ms(median(run.painted))})`);
    }
    for (const name of Staged) {
      const text = PixelStages + fs.readFileSync(path.join(root, "scenes", name), "utf8");
      const run = await keystrokeToPicture(screen, text);
      console.log(`  ${(name + ", 4 stages").padEnd(22)} pixel size ${String(size).padStart(2)}: ` +
        `${ms(median(run.picture))} (${ms(median(run.painted))})`);
    }
    const run = await keystrokeToPicture(screen, ManyTriangles);
    console.log(`  ${"2,000 triangles".padEnd(22)} pixel size ${String(size).padStart(2)}: ` +
      `${ms(median(run.picture))} (${ms(median(run.painted))})`);
    await screen.close();
  }
  const loads = [];
  for (let i = 0; i < 5; i++) loads.push(await firstLoad(pages, fs.readFileSync(path.join(root, "scenes", "c.lua"))));
  console.log(`first load, cold cache, to the first picture of ?scene=c.lua: median ${ms(median(loads))}, ` +
    `slowest ${ms(Math.max(...loads))}`);
} finally {
  await pages.close();
}
