// The web page's speed in headless Chromium: a still scene at pixel size 1
// from key to picture, an animation's frames per second at pixel size 1,
// and what the page downloads. Run by scripts/web-bench; prints a report.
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

// Key handled and picture on the canvas (the key's whole work, done inside
// the keydown handler), and the next browser frame after it.
async function stillScene(screen) {
  await screen.press("/");
  return screen.page.evaluate(async (repeats) => {
    const handled = [], painted = [];
    const nextFrame = () => new Promise((resolve) => requestAnimationFrame(resolve));
    for (let i = 0; i < repeats; i++) {
      await nextFrame();
      const start = performance.now();
      window.dispatchEvent(new KeyboardEvent("keydown", { key: "cde"[i % 3] }));
      handled.push(performance.now() - start);
      await nextFrame();
      painted.push(performance.now() - start);
    }
    return { handled, painted };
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
  const files = ["pixelpipe.wasm", "pixelpipe.js", "pixelpipe.data", "editor.js", "page.js", "playground.js", "index.html"];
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
