// The page's comparison with the GPU in headless Chromium (SwiftShader's
// WebGL2): for every row of the golden table the counts cover the grid,
// every differing pixel has a cause but where SwiftShader's picture parts
// from the native reference program's (llvmpipe), and those pixels are
// named; scene c agrees
// exactly at pixelpipe's sampling point; a click on a compared canvas
// prints the pixel's history with its reference entry; without WebGL2 the
// switch says so in one line and the page goes on.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, test } from "node:test";
import { goldenTable, launchBrowser, openPage, root, serve, snapshotProgram, pageServerOfThisFile, webDir } from "./harness.mjs";

const referenceProgram = process.env.PIXELPIPE_REFERENCE || path.join(root, "build", "pixelpipe-reference");
const textureFolder = path.dirname(snapshotProgram);   // the build folder, where the build paints them
const table = goldenTable();
const pages = pageServerOfThisFile();
let scratch;

before(() => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "gpu-compare-"));
  fs.mkdirSync(path.join(scratch, "no-textures"));
});
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

async function switchedOn(screen) {
  await screen.page.locator("#gpu-switch").check();
  return screen.page.evaluate(() => pixelpipeCompare.result);
}

function readPpm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString("latin1", 0, 40).match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  return { width: Number(header[1]), height: Number(header[2]), rgb: bytes.subarray(header[0].length) };
}

// The native reference program on a row: its comparison (JSON), GL's own
// picture and GL's picture with pixelpipe's sampling point and
// interpolation, RGB top row first.
function nativeReference(row) {
  const folder = row.textures ? textureFolder : path.join(scratch, "no-textures");
  const scene = ["--window", `${row.width}x${row.height}`, "--keys", row.keys, "--textures", folder];
  const run = (args) => execFileSync(referenceProgram, [...scene, ...args], { encoding: "utf8", maxBuffer: 1 << 26 });
  const natural = path.join(scratch, `${row.name}.ppm`), aligned = path.join(scratch, `${row.name}-aligned.ppm`);
  const result = JSON.parse(run(["--json", "--virtual", "-o", natural]));
  run(["--align", "sample_point,perspective", "--virtual", "-o", aligned]);
  return { result, natural: readPpm(natural), aligned: readPpm(aligned) };
}

// (x, y from the bottom) of every pixel where two RGB pictures differ.
function differingPixels(a, b, [columns, rows]) {
  const found = [];
  for (let i = 0; i < columns * rows; i++) {
    if ([0, 1, 2].some((c) => a[3 * i + c] !== b[3 * i + c])) found.push([i % columns, rows - 1 - Math.floor(i / columns)]);
  }
  return found;
}

for (const row of table.cases) {
  test(`${row.name}: the comparison covers the grid, with a cause wherever WebGL and llvmpipe agree`, async (t) => {
    await pages.opened({ size: [row.width, row.height], textures: row.textures }, async (screen) => {
      await screen.press(row.keys);
      const result = await switchedOn(screen);
      assert.equal(await screen.page.locator("#gpu-status").textContent(), "");
      const [columns, rows] = result.grid;
      const c = result.counts;
      assert.equal(c.same + c.colour + c.only_pixelpipe + c.only_gl, columns * rows);
      assert.equal(result.pixels.length, columns * rows - c.same);
      assert.equal(Object.values(result.causes).reduce((a, b) => a + b, 0), result.pixels.length);
      const unexplained = result.pixels.filter((p) => p.cause === "unexplained").map((p) => p.pixel);

      // SwiftShader and llvmpipe may round differently: the pixels where
      // their pictures part are named. With llvmpipe every differing pixel
      // has a cause; SwiftShader interpolates texture coordinates less
      // exactly, so a texel can flip where llvmpipe's agrees with
      // pixelpipe. Such a pixel stays unexplained on the page, and must be
      // one where the two GL pictures part even with pixelpipe's
      // conventions.
      const native = nativeReference(row);
      assert.deepEqual([native.natural.width, native.natural.height], [columns, rows]);
      assert.equal(native.result.causes.unexplained, 0);
      const [webgl, webglAligned] = await screen.page.evaluate(() => [pixelpipeCompare.picture(1), pixelpipeCompare.picture(4)]);
      const apart = differingPixels(webgl, native.natural.rgb, result.grid);
      const apartAligned = differingPixels(webglAligned, native.aligned.rgb, result.grid).map((p) => p.join());
      if (apart.length) t.diagnostic(`WebGL and llvmpipe differ at ${apart.length}: ${JSON.stringify(apart)}`);
      if (unexplained.length) t.diagnostic(`unexplained in WebGL: ${JSON.stringify(unexplained)}`);
      const renderersAgree = unexplained.filter((p) => !apartAligned.includes(p.join()));
      assert.deepEqual(renderersAgree, [], "pixels no cause explains where WebGL and llvmpipe agree");
    });
  });
}

test("scene c agrees exactly once GL samples where pixelpipe does", async () => {
  await pages.opened({}, async (screen) => {
    await screen.press("c");
    const result = await switchedOn(screen);
    assert.ok(result.counts.same < result.grid[0] * result.grid[1], "the natural replay differs somewhere");
    const [pixelpipe, aligned] = await screen.page.evaluate(() => [pixelpipeCompare.picture(0), pixelpipeCompare.picture(3)]);
    assert.deepEqual(differingPixels(pixelpipe, aligned, result.grid), []);
    assert.ok(result.pixels.every((p) => p.cause === "sample_point"));
  });
});

test("the difference by cause colours each differing pixel as its legend says, and the counts name their GL", async () => {
  await pages.opened({}, async (screen) => {
    await screen.press("e");
    const result = await switchedOn(screen);
    const page = screen.page;
    await page.locator("#gpu-diff-by").selectOption("cause");
    const legend = await page.locator("#gpu-legend span").evaluateAll((spans) =>
      spans.map((s) => [s.textContent, getComputedStyle(s).getPropertyValue("--swatch").trim()]));
    assert.deepEqual(legend.map(([name]) => name), Object.keys(result.causes));
    const colours = Object.fromEntries(legend.map(([name, css]) => [name, css.match(/\d+/g).map(Number)]));
    const [columns, rows] = result.grid;
    const byCause = await page.evaluate(() => pixelpipeCompare.picture(5));
    assert.ok(new Set(result.pixels.map((p) => p.cause)).size > 1, "scene e has more than one cause");
    for (const p of result.pixels) {
      const at = 3 * ((rows - 1 - p.pixel[1]) * columns + p.pixel[0]);
      assert.deepEqual(byCause.slice(at, at + 3), colours[p.cause], JSON.stringify(p));
    }
    const counts = await page.locator("#gpu-counts").textContent();
    assert.ok(counts.includes(`drawn by: ${result.renderer}`) && counts.includes("the counts in docs/reference.md are llvmpipe's"), counts);
    assert.ok((await page.locator("#gpu-counts").getAttribute("title")).includes("rounds colours, depths"));
    await page.locator("#gpu-diff-by").selectOption("kind");
    assert.equal(await page.locator("#gpu-legend span").count(), 0);
  });
});

test("a click on a compared canvas prints the pixel's history, then its reference entry", async () => {
  const history = execFileSync(snapshotProgram, ["--keys", "d", "--history", "14,0", "--textures", textureFolder],
    { encoding: "utf8" }).trimEnd().split("\n");
  await pages.opened({}, async (screen) => {
    await screen.press("d");
    const result = await switchedOn(screen);
    const entry = result.pixels.find((p) => p.pixel.join() === "14,0");
    const before = (await screen.lines()).length;
    for (const id of [0, 2]) {   // the pixelpipe and the difference canvas
      const canvas = screen.page.locator("#gpu-canvases canvas").nth(id);
      await canvas.scrollIntoViewIfNeeded();
      const box = await canvas.boundingBox();
      const cell = box.width / result.grid[0];
      await screen.page.mouse.click(box.x + 14.5 * cell, box.y + (result.grid[1] - 0.5) * cell);
    }
    const printed = (await screen.lines()).slice(before);
    const reference = [`reference, ${result.renderer}:`];
    const once = [...history, ...reference];
    assert.deepEqual(printed.slice(0, history.length + 1), once);
    assert.ok(printed.includes(`  differs (${entry.kind}): ${entry.cause}`), printed.join("\n"));
    assert.equal(printed.filter((line) => line === once[0]).length, 2, "one history a click");
  });
});

// Without WebGL2, the switch's one line; keys and clicks on the screen work.
const withoutWebgl = [
  { name: "a browser started with WebGL off", args: ["--disable-webgl", "--disable-webgl2"] },
  {
    name: "a context that fails",
    init: () => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return kind === "webgl2" ? null : real.call(this, kind, ...rest);
      };
    },
  },
];

for (const { name, args, init } of withoutWebgl) {
  test(`without WebGL2 (${name}) the switch says so and the page works`, async () => {
    const browser = args ? await launchBrowser(args) : pages.browser;
    const server = args ? await serve(webDir) : pages.server;
    const context = await browser.newContext();
    if (init) await context.addInitScript(init);
    try {
      const screen = await openPage(context, server.url);
      await screen.press("d");
      await screen.page.locator("#gpu-switch").check();
      assert.equal(await screen.page.locator("#gpu-status").textContent(),
        "No comparison with the GPU: this browser gives the page no WebGL2.");
      assert.equal(await screen.page.evaluate(() => pixelpipeCompare.result), null);
      await screen.click(15 * 20 + 10, 190);
      assert.ok((await screen.lines()).includes("pixel (15, 10) in scene 'd':"));
      await screen.press("c");
      assert.deepEqual(screen.errors, []);
    } finally {
      await context.close();
      if (args) await Promise.all([browser.close(), server.close()]);
    }
  });
}
