// The web page as a student uses it: the key table beside the screen,
// animations shown frame by frame, keys typed during an animation handled
// after it, clicks on virtual pixels, and input that means nothing.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { execFileSync } from "node:child_process";
import { describe, test } from "node:test";
import { goldenTable, inOrder, pixelAt, root, snapshotProgram, webDir, pageServerOfThisFile } from "./harness.mjs";

const { help: HelpLines, frames: AnimationFrames } = goldenTable();
const Unable = "Unable to open input file";
const pages = pageServerOfThisFile();

const opened = (options, body) => pages.opened(options, body);

// The size line the program prints when it first reads a packed texture.
function sizeLine(name) {
  const header = fs.readFileSync(path.join(webDir, "..", name)).subarray(0, 32).toString("latin1");
  const [, width, height] = header.match(/^P6\s+(\d+)\s+(\d+)/);
  return `${name}: ${width} x ${height} image`;
}

// Checksums of each distinct picture the canvas shows, one look per browser
// frame, until the program has shown everything it was asked for.
function watchCanvas(screen) {
  return screen.page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById("screen");
    const context = canvas.getContext("2d");
    const seen = [];
    function look() {
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let sum = 0;
      for (let i = 0; i < data.length; i += 4) sum = (sum * 31 + data[i] * 7 + data[i + 1] * 3 + data[i + 2]) | 0;
      if (seen[seen.length - 1] !== sum) seen.push(sum);
      if (Module._pageBusy() === 0) resolve(seen);
      else requestAnimationFrame(look);
    }
    look();
  }));
}

describe("the page", () => {
  test("shows the key table as H prints it, an empty console and the start-up grid", async () => {
    await opened({}, async (screen) => {
      assert.deepEqual(await screen.lines("#help"), HelpLines);
      assert.deepEqual(await screen.lines(), []);
      const canvas = await screen.canvas();
      assert.deepEqual([canvas.width, canvas.height], [600, 400]);
      assert.ok(await screen.page.evaluate(() => document.activeElement.id === "screen"));
      await screen.press("H");
      assert.deepEqual(await screen.lines(), HelpLines);
    });
  });

  test("q ends the program, also during an animation; later keys do nothing", async () => {
    for (const keys of ["q", "hq"]) {
      await opened({}, async (screen) => {
        await screen.press(keys, { settle: false });
        await screen.page.waitForFunction(() => document.getElementById("status").textContent.includes("ended"));
        const lines = await screen.lines();
        await screen.press("aH", { settle: false });
        await screen.page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
        assert.deepEqual(await screen.lines(), lines);
        assert.deepEqual(lines, keys === "q" ? [] : ["scenario 'h'", sizeLine("brick.ppm")]);
      });
    }
  });
});

describe("animations", () => {
  test("show their frames one by one, the last one last", async () => {
    await opened({}, async (screen) => {
      await screen.press("f", { settle: false });
      const seen = await watchCanvas(screen);
      assert.ok(seen.length >= 10, `the canvas showed only ${seen.length} different pictures`);
      const onceMore = await watchCanvas(screen);
      assert.deepEqual(onceMore, [seen[seen.length - 1]]);
    });
  });

  test("keys typed during an animation wait until its last frame, then are handled in order", async () => {
    const burst = "a<x1Hg";
    let during, final;
    await opened({}, async (screen) => {
      await screen.press("h", { settle: false });
      await screen.press(burst.slice(0, 2), { settle: false });
      await screen.click(0, 0);   // at pixel size 19 once '<' is handled
      await screen.press(burst.slice(2), { settle: false });
      during = { lines: await screen.lines(), busy: await screen.page.evaluate(() => Module._pageBusy()) };
      await screen.settle();
      const lines = await screen.lines();
      const click = lines.findIndex((line) => line.startsWith("pixel ("));
      assert.ok(lines[click].startsWith("pixel (0, 21)"), lines[click]);
      assert.deepEqual(lines.slice(0, click),
        ["scenario 'h'", sizeLine("brick.ppm"), "scenario 'a'", "pixel size now 19"]);
      assert.deepEqual(lines.slice(-HelpLines.length - 2), [...HelpLines, "scenario 'g'", sizeLine("clocktower.ppm")]);
      final = await screen.canvas();
    });
    assert.ok(during.busy > 0, "the animation was over before the keys were typed");
    assert.deepEqual(during.lines, ["scenario 'h'", sizeLine("brick.ppm")]);
    // The same keys typed one at a time leave the same picture.
    await opened({}, async (screen) => {
      await screen.press("h" + burst);
      assert.ok((await screen.canvas()).rgba.equals(final.rgba), "the picture differs from typing the keys slowly");
    });
  });
});

describe("clicks", () => {
  test("name the virtual pixel under them, or say they are off the grid", async () => {
    await opened({}, async (screen) => {
      await screen.click(0, 0);
      await screen.click(599, 399);
      await screen.press("<");
      await screen.click(599, 0);
      await screen.click(-3, 10);
      await screen.click(600, 399);
      await screen.settle();
      const lines = await screen.lines();
      // A click's first line names the pixel; more may follow it.
      const starts = ["pixel (0, 20)", "pixel (30, 0)", "pixel size now 19", "pixel (31, 21)",
        "click at (-3, 10) is off the grid", "click at (600, 399) is off the grid"];
      assert.ok(inOrder(starts, lines, (line, start) => line.startsWith(start)),
        `console ${JSON.stringify(lines)} lacks, in order, ${JSON.stringify(starts)}`);
      assert.equal(lines.at(-1), starts.at(-1));
    });
  });
});

describe("pixel history", () => {
  const snapshot = snapshotProgram;

  test("a click prints the pixel's history, line for line as the snapshot program does", async (t) => {
    if (!fs.existsSync(snapshot)) return t.skip(`no ${snapshot}: build the native program first`);
    await opened({}, async (screen) => {
      await screen.press("tg");
      const before = (await screen.lines()).length;
      await screen.click(300, 200);
      await screen.settle();
      const printed = (await screen.lines()).slice(before);
      const [, x, y] = printed[0].match(/^pixel \((\d+), (\d+)\)/);
      const expected = execFileSync(snapshot, ["--textures", path.join(root, "build"), "--keys", "tg",
        "--history", `${x},${y}`], { encoding: "utf8" }).trimEnd().split("\n");
      assert.ok(expected.some((line) => line.startsWith("  texture (s, t)")), expected.join("\n"));
      assert.deepEqual(printed, expected);
    });
  });
});

describe("the bytes a history shows", () => {
  // Canvas pixels (x, y from the top) at the centre of a virtual pixel where
  // rounding c * 255 is not what the screen holds, at pixel sizes 20 and 1.
  for (const [keys, x, y] of [["d", 304, 253], ["/c", 445, 110]]) {
    test(`are the canvas's after ${keys}`, async () => {
      await opened({}, async (screen) => {
        await screen.press(keys);
        const before = (await screen.lines()).length;
        await screen.click(x, y);
        await screen.settle();
        const shown = (await screen.lines()).slice(before).find((line) => line.startsWith("shown: "));
        const bytes = shown.match(/= \((\d+), (\d+), (\d+)\)$/).slice(1).map(Number);
        assert.deepEqual(bytes, pixelAt(await screen.canvas(), x, y), shown);
      });
    });
  }
});

describe("a click on a seam", () => {
  // Pixel size 4 at 600 x 400, grid off: canvas column 450 holds the edges
  // of virtual columns 112 and 113, row 101 from the top those of virtual
  // rows 75 and 74 (see the window's test of the same seams).
  test("names the virtual pixel whose colour the canvas shows there", async () => {
    await opened({}, async (screen) => {
      await screen.press("." + "<".repeat(16) + "d");
      const canvas = await screen.canvas();
      for (const [x, y] of [[450, 159], [450, 101], [151, 317], [60, 300]]) {
        const before = (await screen.lines()).length;
        await screen.click(x, y);
        await screen.settle();
        const printed = (await screen.lines()).slice(before);
        const shown = printed.find((line) => line.startsWith("shown: "));
        const bytes = shown.match(/= \((\d+), (\d+), (\d+)\)$/).slice(1).map(Number);
        assert.deepEqual(bytes, pixelAt(canvas, x, y), `${printed[0]} at canvas (${x}, ${y})`);
      }
    });
  });
});

describe("input that means nothing", () => {
  test("keys without a command print nothing and leave the picture", async () => {
    await opened({}, async (screen) => {
      await screen.press("c");
      const before = await screen.canvas();
      await screen.press("xZ19 ,;{\n\t\x1bQ");
      await screen.page.keyboard.press("ArrowLeft");
      await screen.page.keyboard.press("F2");
      await screen.settle();
      assert.deepEqual(await screen.lines(), ["scenario 'c'"]);
      assert.ok((await screen.canvas()).rgba.equals(before.rgba));
    });
  });

  test("pixel size stops at 1 and 40 without a message", async () => {
    await opened({}, async (screen) => {
      await screen.press("/<");
      await screen.press(">".repeat(45));
      const lines = await screen.lines();
      assert.deepEqual(lines, ["pixel size now 1", ...Array.from({ length: 39 }, (_, i) => `pixel size now ${i + 2}`)]);
    });
  });

  test("textures missing from the bundle are reported once a frame; the page carries on", async () => {
    await opened({ textures: false }, async (screen) => {
      await screen.press("g");
      await screen.press("h");
      await screen.press("a");
      const unable = Array(AnimationFrames).fill(Unable);
      assert.deepEqual(await screen.lines(), ["scenario 'g'", ...unable, "scenario 'h'", ...unable, "scenario 'a'"]);
    });
  });

  test("a packed texture is read once, however often its scene is drawn", async () => {
    await opened({}, async (screen) => {
      await screen.press("g");
      await screen.press("g");
      await screen.press("h");
      await screen.press(".");
      await screen.press("g");
      assert.deepEqual(await screen.lines(), ["scenario 'g'", sizeLine("clocktower.ppm"), "scenario 'g'",
        "scenario 'h'", sizeLine("brick.ppm"), "scenario 'g'"]);
    });
  });

  test("a page parameter that means nothing is named in one line and the program ends", async () => {
    // The parameter as the address gives it, and as the line shows it.
    const rows = [
      ["size", "abc"], ["size", "600x0"], ["size", "600x400x2"], ["size", "99999x400"], ["size", "-5x400"],
      ["size", "4294967896x400"], ["size", "+600x400"], ["size", " 600x400"], ["size", "600x400\0", "600x400\\x00"],
      ["textures", "maybe"], ["textures", "No"],
    ];
    for (const [name, value, shown = value] of rows) {
      await opened({ query: { [name]: value }, waitForStart: false }, async (screen) => {
        await screen.page.waitForFunction(() => document.getElementById("status").textContent.includes("ended"));
        const line = name === "size" ? `window size '${shown}' is not WIDTHxHEIGHT with sides 1 ... 1280`
          : `textures '${shown}' is not yes or no`;
        assert.deepEqual(await screen.lines(), [line]);
      });
    }
  });

  test("textures=yes starts with the packed textures", async () => {
    await opened({ query: { textures: "yes" } }, async (screen) => {
      await screen.press("g");
      assert.deepEqual(await screen.lines(), ["scenario 'g'", sizeLine("clocktower.ppm")]);
    });
  });
});
