// The web page's speed in headless Chromium: a still scene at pixel size 1
// from key to picture, a step key to its picture, an animation's frames per
// second at pixel size 1, and what the page downloads. Run by scripts/web-bench; prints a report.
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";
import { startPageServer, webDir } from "../tests/web/harness.mjs";

const Repeats = Number(process.env.WEB_BENCH_REPEATS || 60);

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

const ms = (value) => value.toFixed(1) + " ms";

// Keys typed one at a time, `keys` in turn: each handled (its whole work,
// done inside the keydown handler, the picture on the canvas), and the next
// browser frame after it.
function timedKeys(screen, keys) {
  return screen.page.evaluate(async ({ keys, repeats }) => {
    const handled = [], painted = [];
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    for (let i = 0; i < repeats; i++) {
      await nextFrame();
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent("keydown", { key: keys[i % keys.length] }));
      handled.push(performance.now() - start);
      await nextFrame();
      painted.push(performance.now() - start);
    }
    return { handled, painted };
  }, { keys, repeats: Repeats });
}

// A still scene at pixel size 1: c, d and e in turn.
async function stillScene(screen) {
  await screen.press("/");
  return timedKeys(screen, "cde");
}

// Step keys (the step drawn, the timeline strip redrawn): '=' and '-' in
// turn inside the first block.
async function steps(screen, keysBefore) {
  await screen.press(keysBefore + "]=");
  return timedKeys(screen, "=-");
}

// The comparison with the GPU of the frame on the page (recorded again,
// three WebGL replays read back, compared, three canvases painted), with
// the switch on, over a still scene.
async function comparison(screen, keysBefore) {
  await screen.press(keysBefore);
  await screen.page.locator("#gpu-switch").check();
  return screen.page.evaluate((repeats) => {
    const times = [];
    for (let i = 0; i < repeats; i++) {
      const start = performance.now();
      pixelpipeCompare.changed();
      times.push(performance.now() - start);
    }
    return times;
  }, Repeats);
}

// The display callback that draws all frames, then the frames' playback.
async function animation(screen, key, keysBefore) {
  await screen.press(keysBefore);
  return screen.page.evaluate(async (key) => {
    const shown = [];
    const show = pixelpipePage.show;
    pixelpipePage.show = (...args) => {
      show(...args);
      shown.push(performance.now());
    };
    const start = performance.now();
    window.dispatchEvent(new KeyboardEvent("keydown", { key }));
    const callback = performance.now() - start;
    while (Module._pageBusy() > 0) await new Promise((resolve) => requestAnimationFrame(resolve));
    pixelpipePage.show = show;
    const playback = shown.slice(1);
    return { callback, frames: shown.length, fps: (playback.length - 1) / ((playback.at(-1) - playback[0]) / 1000) };
  }, key);
}

function downloadSizes() {
  const files = fs.readdirSync(webDir).filter((name) => name !== "concepts.html").sort();
  return files.map((name) => {
    const bytes = fs.readFileSync(path.join(webDir, name));
    return { name, bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
}

const pages = await startPageServer();
try {
  const version = pages.browser.version();
  console.log(`Chromium ${version}, headless, ${Repeats} keys per figure`);
  let screen = await pages.open();
  const still = await stillScene(screen);
  await screen.close();
  console.log(`still scene (c, d, e) at pixel size 1, 600 x 400:`);
  console.log(`  key handled, picture on the canvas: median ${ms(percentile(still.handled, 0.5))}, 95% ${ms(percentile(still.handled, 0.95))}`);
  console.log(`  to the next browser frame:          median ${ms(percentile(still.painted, 0.5))}, 95% ${ms(percentile(still.painted, 0.95))}`);
  for (const [keysBefore, what] of [["c", "still scene c at pixel size 20"], ["/c", "still scene c at pixel size 1"],
    ["/d", "still scene d at pixel size 1"], ["/f", "animation f at pixel size 1 (its last frame)"]]) {
    screen = await pages.open();
    const run = await steps(screen, keysBefore);
    await screen.close();
    console.log(`step keys in ${what}: handled, on the canvas: median ${ms(percentile(run.handled, 0.5))}, ` +
      `95% ${ms(percentile(run.handled, 0.95))}; next browser frame: median ${ms(percentile(run.painted, 0.5))}`);
  }
  for (const [keysBefore, what] of [["c", "scene c at pixel size 20"], ["d", "scene d at pixel size 20"],
    ["/c", "scene c at pixel size 1"], ["/d", "scene d at pixel size 1"]]) {
    screen = await pages.open();
    const times = await comparison(screen, keysBefore);
    await screen.close();
    console.log(`comparison with the GPU, ${what}: median ${ms(percentile(times, 0.5))}, 95% ${ms(percentile(times, 0.95))}`);
  }
  for (const [keysBefore, size] of [["/", 1], ["", 20]]) {
    for (const key of "fgh") {
      screen = await pages.open();
      const run = await animation(screen, key, keysBefore);
      await screen.close();
      console.log(`animation ${key} at pixel size ${size}: display callback (all ${run.frames} frames drawn) ` +
        `${ms(run.callback)}, then shown at ${run.fps.toFixed(1)} frames per second`);
    }
  }
  let total = 0, totalGzip = 0;
  for (const file of downloadSizes()) {
    total += file.bytes;
    totalGzip += file.gzip;
    console.log(`  ${file.name.padEnd(15)} ${String(file.bytes).padStart(8)} bytes, ${String(file.gzip).padStart(8)} gzipped`);
  }
  console.log(`  ${"download".padEnd(15)} ${String(total).padStart(8)} bytes, ${String(totalGzip).padStart(8)} gzipped`);
} finally {
  await pages.close();
}
