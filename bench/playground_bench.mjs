// The playground's speed in headless Chromium: from the last keystroke in
// the editor to the script's picture on the canvas (Auto-run's pause left
// out) for every example, three still ones with four stages of their own
// called at every pixel, and a 2,000-triangle script, and the first load of
// the page to its first picture. Run by scripts/web-bench (after
// web_bench.mjs, which reports what the page downloads); prints a report.
import fs from "node:fs";
import path from "node:path";
import { root, startPageServer } from "../tests/web/harness.mjs";
import { ManyTriangles, keystrokeToPicture } from "./page_timing.mjs";

const Repeats = Number(process.env.WEB_BENCH_REPEATS || 20);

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
      const run = await keystrokeToPicture(screen, text, Repeats);
      console.log(`  ${name.padEnd(22)} pixel size ${String(size).padStart(2)}: ` +
        `${ms(median(run.picture))} (${ms(median(run.painted))})`);
    }
    for (const name of Staged) {
      const text = PixelStages + fs.readFileSync(path.join(root, "scenes", name), "utf8");
      const run = await keystrokeToPicture(screen, text, Repeats);
      console.log(`  ${(name + ", 4 stages").padEnd(22)} pixel size ${String(size).padStart(2)}: ` +
        `${ms(median(run.picture))} (${ms(median(run.painted))})`);
    }
    const run = await keystrokeToPicture(screen, ManyTriangles, Repeats);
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
