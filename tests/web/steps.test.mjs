// The step cursor on the page: the step keys and the timeline strip give
// the snapshot program's pictures, screen pixel for screen pixel; the last
// step of every row of the golden table is its whole picture.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { describe, test } from "node:test";
import { goldenTable, pageServerOfThisFile, printedForScript, root, snapshotProgram } from "./harness.mjs";

const textureDir = path.join(root, "build");
const table = goldenTable();
const pages = pageServerOfThisFile();

// The snapshot program's picture as RGBA, as the canvas holds it.
function snapshot(args, textures = true) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-steps-"));
  try {
    const out = path.join(folder, "step.ppm");
    execFileSync(snapshotProgram, ["--textures", textures ? textureDir : folder, ...args, "-o", out], { stdio: "ignore" });
    const data = fs.readFileSync(out);
    const header = data.subarray(0, 20).toString("latin1").match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
    const [width, height] = [Number(header[1]), Number(header[2])];
    const rgb = data.subarray(header[0].length);
    const rgba = Buffer.alloc(width * height * 4, 255);
    for (let i = 0; i < width * height; i++) rgb.copy(rgba, 4 * i, 3 * i, 3 * i + 3);
    return { width, height, rgba };
  } finally {
    fs.rmSync(folder, { recursive: true });
  }
}

function assertSame(canvas, drawn, what) {
  assert.deepEqual([canvas.width, canvas.height], [drawn.width, drawn.height], what);
  assert.ok(canvas.rgba.equals(drawn.rgba), `${what}: the page and the snapshot differ`);
}

const opened = (options, body) => pages.opened(options, body);

describe("steps on the page", () => {
  test("the last step of every row of the golden table is its whole picture", async () => {
    for (const row of table.cases) {
      await opened({ size: [row.width, row.height], textures: row.textures }, async (screen) => {
        await screen.press(row.keys);
        const whole = await screen.canvas();
        await screen.press("-=");
        const last = await screen.canvas();
        assert.ok(last.rgba.equals(whole.rgba), `${row.name}: the last step differs from the picture`);
        assertSame(last, snapshot(["--window", `${row.width}x${row.height}`, "--keys", row.keys + "-="], row.textures),
          row.name);
      });
    }
  });

  test("the step keys give the snapshot's pictures", async () => {
    await opened({}, async (screen) => {
      let typed = "d";
      await screen.press(typed);
      for (const keys of ["]", "==", "z", "[", "z0", "<<<<<<f", "]="]) {
        typed += keys;
        await screen.press(keys);
        assertSame(await screen.canvas(), snapshot(["--keys", typed]), typed);
      }
    });
  });

  test("the strip has a chip per block, a click steps to its end, the slider moves the test", async () => {
    await opened({}, async (screen) => {
      await screen.press("d");
      const chips = screen.page.locator("#chips button");
      assert.equal(await chips.count(), 2);
      assert.match(await chips.nth(1).getAttribute("title"), /176 tested, 76 inside, 75 drawn, 1 hidden/);

      await chips.nth(0).click();
      await screen.settle();
      assertSame(await screen.canvas(), snapshot(["--keys", "d", "--step", "1"]), "chip 1");
      assert.equal(await chips.nth(0).getAttribute("class"), "current");

      await screen.page.locator("#tests").fill("20");
      await screen.settle();
      assertSame(await screen.canvas(), snapshot(["--keys", "d", "--step", "1.20"]), "slider at 20");
      assert.equal(await screen.page.locator("#test-count").textContent(), "block 1: test 20 of 54");

      await screen.page.locator("#depth").check();
      await screen.settle();
      assertSame(await screen.canvas(), snapshot(["--keys", "d", "--step", "1.20", "--depth"]), "depth view");
      const lines = await screen.lines();
      assert.ok(lines.some((line) => line.startsWith("depth view: ")), JSON.stringify(lines));
    });
  });

  test("pointing at a chip marks the pixels its block drew, and only while pointing", async () => {
    await opened({}, async (screen) => {
      await screen.press("d");
      const marked = () => screen.page.evaluate(() => {
        const overlay = document.getElementById("overlay");
        const data = overlay.getContext("2d").getImageData(0, 0, overlay.width, overlay.height).data;
        let count = 0;
        for (let i = 3; i < data.length; i += 4) count += data[i] > 0;
        return count;
      });
      await screen.page.locator("#chips button").nth(0).hover();
      const first = await marked();
      await screen.page.locator("#chips button").nth(1).hover();
      const second = await marked();
      assert.ok(first > 0 && second > first, `marked ${first} and ${second} screen pixels`);
      await screen.page.mouse.move(0, 0);
      assert.equal(await marked(), 0);
    });
  });
});

describe("the depth view's legend", () => {
  // Two triangles at different depths, one triangle at one depth, points
  // only (which write no depth).
  const Scripts = [
    ["a range", `myBegin(TRIANGLES)
myVertex(-0.9, -0.9, 0.2) myVertex(0.1, -0.9, 0.2) myVertex(-0.9, 0.6, 0.2)
myVertex(0.9, 0.9, -0.6) myVertex(-0.1, 0.9, -0.6) myVertex(0.9, -0.6, -0.6)
myEnd()
`, /nearer is darker, (\S+) \(dark\) \.\.\. (\S+) \(light\)/],
    ["one depth", "myBegin(TRIANGLES) myVertex(-1, -1, 0) myVertex(1, -1, 0) myVertex(0, 1, 0) myEnd()\n",
      /every depth written is (\S+) \(grey\)/],
    ["no depth", "myBegin(POINTS) myVertex(0, 0, 0) myEnd()\n", /no depth written yet/],
  ];

  const canvasColours = (screen) => screen.canvas().then(({ rgba }) => {
    const found = new Set();
    for (let i = 0; i < rgba.length; i += 4) found.add(`rgb(${rgba[i]}, ${rgba[i + 1]}, ${rgba[i + 2]})`);
    return found;
  });

  for (const [name, script, printed] of Scripts) {
    test(`${name}: beside the depth view, the range the program printed and the picture's colours`, async () => {
      await opened({ scene: script }, async (screen) => {
        const legend = screen.page.locator("#depthLegend");
        assert.equal(await legend.isVisible(), false);
        await screen.page.locator("#depth").check();
        await screen.settle();
        const line = (await screen.lines()).find((text) => text.startsWith("depth view: "));
        const numbers = line.match(printed);
        assert.ok(numbers, line);
        assert.equal(await legend.isVisible(), true);
        const text = await legend.textContent();
        for (const number of numbers.slice(1)) assert.ok(text.includes(number), `${text} against ${line}`);
        if (name === "no depth") assert.ok(text.includes("no depth written yet"), text);
        // Every colour the legend shows of the picture is on the screen;
        // the ring's only while stepping.
        const shown = await canvasColours(screen);
        const swatches = await legend.locator(".swatch:not(.ring)").evaluateAll((marks) =>
          marks.flatMap((mark) => mark.style.background.match(/rgb\(\d+, \d+, \d+\)/g)));
        for (const colour of swatches) assert.ok(shown.has(colour), `${colour} is not in the depth picture`);
        assert.equal(await legend.locator("a.what").getAttribute("href"), "concepts.html#depth-view");
        await screen.page.locator("#depth").uncheck();
        await screen.settle();
        assert.equal(await legend.isVisible(), false);
      });
    });
  }

  test("while stepping, the ring around the current pixel has the legend's colour", async () => {
    await opened({ scene: Scripts[0][1] }, async (screen) => {
      await screen.page.locator("#depth").check();
      await screen.page.locator("#chips button").nth(0).click();
      await screen.page.locator("#tests").fill("20");
      await screen.settle();
      const ring = await screen.page.locator("#depthLegend .swatch.ring").evaluate((mark) => mark.style.borderColor);
      assert.ok((await canvasColours(screen)).has(ring), `${ring} is not on the screen`);
    });
  });
});

describe("the strip's timeline is the snapshot program's", () => {
  // Points and triangles from script lines, with the cursor off; a
  // textured floor with the cursor on a pixel test and at a block's end.
  const Cases = [
    ["points and triangles, the whole frame", `myBegin(POINTS)
myColor(1, 0, 0) myVertex(-0.5, 0.5, 0) myVertex(0.5, 0.5, 0)
myEnd()
myBegin(TRIANGLES)
myVertex(-0.9, -0.9, 0.2) myVertex(0.1, -0.9, 0.2) myVertex(-0.9, 0.6, 0.2)
myEnd()
`, null],
    ["a textured floor, at test 5 of block 1", fs.readFileSync(path.join(root, "scenes", "long_floor.lua"), "utf8"), [1, 5]],
    ["a textured floor, at the end of block 2", fs.readFileSync(path.join(root, "scenes", "long_floor.lua"), "utf8"), [2, -1]],
  ];
  for (const [name, script, step] of Cases) {
    test(name, async () => {
      await opened({ scene: script }, async (screen) => {
        if (step) {
          await screen.page.evaluate(([block, test]) => Module._pageStepTo(block, test), step);
          await screen.settle();
        }
        const page = await screen.page.evaluate(() => Module.UTF8ToString(Module._pageTimeline()));
        const args = step ? ["--step", step[1] < 0 ? `${step[0]}` : `${step[0]}.${step[1]}`] : [];
        assert.equal(page, printedForScript(script, [...args, "--timeline", "--json"]));
        // The strip reads it: a chip per block.
        const blocks = JSON.parse(page).blocks.length;
        assert.equal(await screen.page.locator("#chips button").count(), blocks);
      });
    });
  }
});
