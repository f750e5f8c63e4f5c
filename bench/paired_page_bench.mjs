// Builds of the page side by side in one headless Chromium, in turns
// (A B, then B A, ...), so that a ratio of neighbouring figures holds while
// the machine's load drifts: the first load to the first picture (new
// context, cold cache, `?scene=` with c.lua) and one keystroke's edit of the
// 2,000-triangle script to its picture at pixel sizes 20 and 1.
//
//     node bench/paired_page_bench.mjs WEB_DIR_A WEB_DIR_B [WEB_DIR_C ...]
//
// WEB_DIR is a built page (build-web/web of a checkout). Prints, for each
// figure, the medians of each round for every build and each one's ratio
// to A round by round, each as minimum / median / maximum, and the load
// average.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { launchBrowser, openPage, root, serve } from "../tests/web/harness.mjs";
import { ManyTriangles, keystrokeToPicture } from "./page_timing.mjs";

const Rounds = Number(process.env.WEB_BENCH_ROUNDS || 8);
const Loads = Number(process.env.WEB_BENCH_LOADS || 3);
const Edits = Number(process.env.WEB_BENCH_REPEATS ?? 10);   // 0: first loads only

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => [Math.min(...values), median(values), Math.max(...values)];

const dirs = process.argv.slice(2).map((dir) => path.resolve(dir));
if (dirs.length < 2 || !dirs.every((dir) => fs.existsSync(path.join(dir, "pixelpipe.wasm")))) {
  console.error("usage: paired_page_bench.mjs WEB_DIR_A WEB_DIR_B [WEB_DIR_C ...] (each a built page with pixelpipe.wasm)");
  process.exit(2);
}
const cLua = fs.readFileSync(path.join(root, "scenes", "c.lua"));

// One side's figures for one round: medians of its first loads and edits.
async function round(browser, url) {
  const loads = [];
  for (let i = 0; i < Loads; i++) {
    const screen = await openPage(browser, url, { scene: cLua, window: false });
    loads.push(await screen.page.evaluate(() => performance.now()));
    await screen.close();
  }
  const figures = { "first load": median(loads) };
  for (const size of Edits > 0 ? [20, 1] : []) {
    const screen = await openPage(browser, url);
    if (size === 1) await screen.press("/");
    const run = await keystrokeToPicture(screen, ManyTriangles, Edits);
    figures[`2,000 triangles, size ${size}`] = median(run.picture);
    figures[`2,000 triangles, size ${size}, next frame`] = median(run.painted);
    figures[`2,000 triangles, size ${size}, strip`] = median(run.strip);
    await screen.close();
  }
  return figures;
}

const servers = await Promise.all(dirs.map(serve));
const browser = await launchBrowser();
try {
  const rounds = [];
  const load = [];
  for (let r = 0; r < Rounds; r++) {
    load.push(os.loadavg()[0]);
    const order = dirs.map((_, i) => i);
    if (r % 2) order.reverse();
    const figures = [];
    for (const side of order) figures[side] = await round(browser, servers[side].url);
    rounds.push(figures);
  }
  load.push(os.loadavg()[0]);
  const letter = (i) => String.fromCharCode(65 + i);
  console.log(`Chromium ${browser.version()}, ${Rounds} rounds in turns, each ${Loads} first loads and ` +
    `${Edits} edits per figure (medians)`);
  dirs.forEach((dir, i) => console.log(`  ${letter(i)} ${dir}`));
  const ms = (values) => values.map((value) => value.toFixed(1)).join(" / ");
  for (const name of Object.keys(rounds[0][0])) {
    const of = (i) => rounds.map((figures) => figures[i][name]);
    let line = `  ${name.padEnd(36)} A ${ms(spread(of(0)))} ms`;
    for (let i = 1; i < dirs.length; i++) {
      const ratio = rounds.map((figures) => figures[i][name] / figures[0][name]);
      line += `; ${letter(i)} ${ms(spread(of(i)))} ms, ${letter(i)} / A ` +
        spread(ratio).map((value) => value.toFixed(2)).join(" / ");
    }
    console.log(line);
  }
  console.log(`  load average (1 min) during the rounds: ${ms(spread(load))} on ${os.cpus().length} cores`);
} finally {
  await browser.close();
  await Promise.all(servers.map((server) => server.close()));
}
