// The page as a newcomer first meets it, at the sizes of a laptop and a
// lecture hall's projector: the editor's script drawn at once with the
// editor taking the keys, a line above the screen that says what it shows,
// a restart after q, the page's own notes (chips, confirmations, the
// examples menu, the output pane), the clicked pixel outlined, help where
// it is needed, and a layout that keeps editor and screen side by side.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import { pictureDifferences, root, snapshotOfScript, snapshotProgram, pageServerOfThisFile } from "./harness.mjs";

const haveSnapshot = fs.existsSync(snapshotProgram);
const noSnapshot = `no ${snapshotProgram}: build the native program first`;
const Viewports = [[1024, 640], [1366, 768], [1280, 800]];
const DefaultExample = fs.readFileSync(path.join(root, "scenes", "c.lua"), "utf8");
const pages = pageServerOfThisFile();

const opened = (options, body) => pages.opened({ window: false, ...options }, body);

const caption = (screen) => screen.page.locator("#caption").textContent();
const focusInEditor = (screen) => screen.page.evaluate(() => !!document.activeElement.closest("#editor"));
const box = (screen, selector) => screen.page.locator(selector).boundingBox();

async function typeInEditor(screen, text) {
  await screen.page.locator("#editor .cm-content").click();
  await screen.page.keyboard.press("Control+A");
  await screen.page.keyboard.press("Delete");
  await screen.page.keyboard.type(text);
}

async function scriptsDrawn(screen, count) {
  await screen.page.waitForFunction((n) => pixelpipePage.scriptsRan >= n, count, { timeout: 10000 });
  await screen.settle();
}

function assertDrawnAs(canvas, text, options) {
  const found = pictureDifferences(canvas, snapshotOfScript(text, options).picture);
  assert.equal(found.length, 0, `${found.length} pixels differ from the snapshot program's, first: ` +
    JSON.stringify(found.slice(0, 3)));
}

// Whether the element's box lies inside the viewport.
async function inView(screen, selector) {
  const b = await box(screen, selector);
  const { width, height } = screen.page.viewportSize();
  return b.x >= 0 && b.y >= 0 && b.x + b.width <= width + 0.5 && b.y + b.height <= height + 0.5;
}

describe("the first visit", () => {
  for (const viewport of Viewports) {
    test(`at ${viewport.join("x")} opens at the top, draws the editor's script and gives the editor the keys`,
      async (t) => {
        if (!haveSnapshot) return t.skip(noSnapshot);
        await opened({ viewport }, async (screen) => {
          assert.equal(await screen.page.evaluate(() => window.scrollY), 0);
          assert.ok(await inView(screen, "#run"), "the toolbar is out of view");
          assert.ok(await focusInEditor(screen), "the editor does not have the keys");
          assertDrawnAs(await screen.canvas(), DefaultExample);
          assert.equal(await caption(screen), "The editor's script.");
          // A student's first line: none of its letters reaches the screen.
          await screen.page.keyboard.press("End");
          await screen.page.keyboard.type("\n-- myBegin(TRIANGLES) q");
          await scriptsDrawn(screen, 2);
          const keyLines = (await screen.lines()).filter((line) => /^(scenario|pixel size|Keybindings)/.test(line));
          assert.deepEqual(keyLines, []);
          assert.equal(await screen.status(), "");
          assert.equal(await caption(screen), "The editor's script.");
        });
      });
  }

  test("?window starts as the window does: the start-up grid, the screen with the keys, a line on how to draw",
    async (t) => {
      if (!haveSnapshot) return t.skip(noSnapshot);
      await opened({ window: true }, async (screen) => {
        assert.ok(await screen.page.evaluate(() => document.activeElement.id === "screen"));
        assert.match(await caption(screen), /^Nothing drawn yet: type a scene script in the editor/);
        const startUp = snapshotOfScript("", { keys: "" }).picture;
        assert.equal(pictureDifferences(await screen.canvas(), startUp).length, 0);
        await screen.press("c");
        assert.deepEqual(await screen.lines(), ["scenario 'c'"]);
      });
    });
});

describe("what the screen shows", () => {
  test("a scene key shows the built-in scene and says so, leaving the editor's text; s shows the script again",
    async () => {
      await opened({}, async (screen) => {
        await screen.page.locator("#screen").focus();
        await screen.press("d");
        assert.match(await caption(screen), /^Built-in scene d \(the Example d\.lua is its script/);
        assert.equal(await screen.page.evaluate(() => editor.text()), DefaultExample);
        await screen.press("s");
        assert.equal(await caption(screen), "The editor's script.");
        assert.deepEqual(await screen.lines(), ["scenario 'd'", "scene 'scene.lua'"]);
      });
    });

  test("a failed run says the picture is the last good one; the next good run says it no longer", async () => {
    await opened({}, async (screen) => {
      const before = await screen.canvas();
      await typeInEditor(screen, "myBegin(TRIANGLES)\nmyVertex(1, 'x', 0)\n");
      await scriptsDrawn(screen, 2);
      assert.match(await caption(screen), /^The editor's script, as last drawn without error: its text now fails \(line 2\)/);
      assert.ok((await screen.canvas()).rgba.equals(before.rgba));
      assert.equal(await screen.page.locator("#frame.lastGood").count(), 1);
      assert.equal(await screen.page.locator("#scriptMessage").getAttribute("class"), "error");
      await typeInEditor(screen, "-- nothing yet\n");
      await scriptsDrawn(screen, 3);
      assert.match(await caption(screen), /^The editor's script draws nothing yet/);
      assert.equal(await screen.page.locator("#frame.lastGood").count(), 0);
    });
  });
});

describe("after q", () => {
  test("the editor takes no more text, and Restart brings the page back with the editor's script", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeInEditor(screen, "-- mine\nmyBegin(POINTS) myVertex(0, 0, 0) myEnd()\n");
      await screen.page.locator("#screen").focus();
      await screen.press("q", { settle: false });
      await screen.page.waitForFunction(() => document.getElementById("status").textContent.includes("ended"));
      await screen.page.locator("#editor .cm-content").click();
      await screen.page.keyboard.type("more");
      assert.doesNotMatch(await screen.page.evaluate(() => editor.text()), /more/);
      await screen.page.locator("#restart").click();
      await screen.page.waitForFunction(() => window.pixelpipePage?.started && Module._pageBusy() === 0);
      assert.equal(await screen.page.evaluate(() => editor.text()), "-- mine\nmyBegin(POINTS) myVertex(0, 0, 0) myEnd()\n");
      assert.equal(await caption(screen), "The editor's script.");
      assert.equal(await screen.page.locator("#restart").isHidden(), true);
    });
  });
});

describe("the page's own notes", () => {
  const Blocks = `myBegin(POINTS) myVertex(0, 0, 0) myEnd()
myBegin(POINTS) myVertex(0.5, 0, 0) myVertex(0.6, 0, 0) myVertex(0.7, 0, 0) myEnd()
myBegin(TRIANGLES) myVertex(-1, -1, 0) myVertex(0, -1, 0) myVertex(0, 0, 0) myEnd()
`;

  test("chips say what their block draws", async () => {
    await opened({ scene: Blocks }, async (screen) => {
      assert.deepEqual(await screen.page.locator("#chips button").allTextContents(), ["1 point", "3 points", "1 triangle"]);
    });
  });

  test("the examples menu names the example in the editor until it is changed", async () => {
    await opened({}, async (screen) => {
      const menu = screen.page.locator("#examples");
      assert.equal(await menu.inputValue(), "c.lua");
      await screen.page.keyboard.type("-- ");
      assert.equal(await menu.inputValue(), "");
      screen.page.once("dialog", (dialog) => dialog.accept());
      await menu.selectOption("e.lua");
      await scriptsDrawn(screen, 2);
      assert.equal(await menu.inputValue(), "e.lua");
    });
  });

  test("auto-runs add no line of their own; Clear empties the output; a confirmation is no error", async () => {
    await opened({}, async (screen) => {
      for (const [i, text] of ["myLoadIdentity()\n", "myBegin(POINTS) myVertex(0, 0, 0) myEnd()\n"].entries()) {
        await typeInEditor(screen, text);
        await scriptsDrawn(screen, i + 2);
      }
      assert.deepEqual(await screen.lines(), []);
      await screen.page.locator("#screen").focus();
      await screen.press("H");
      assert.ok((await screen.lines()).length > 5);
      await screen.page.locator("#clearOutput").click();
      assert.deepEqual(await screen.lines(), []);
      await screen.page.locator("#copyLink").click();
      await screen.page.waitForFunction(() => document.getElementById("scriptMessage").textContent.includes("link"));
      assert.equal(await screen.page.locator("#scriptMessage").getAttribute("class"), "note");
      const colours = await screen.page.evaluate(() => ["#scriptMessage", "#editorHint"].map((s) =>
        getComputedStyle(document.querySelector(s)).color));
      assert.notEqual(colours[0], "rgb(170, 0, 0)");
    });
  });
});

// The overlay's opaque pixels as a box { left, top, right, bottom }, or null.
const outlineBox = (screen) => screen.page.evaluate(() => {
  const overlay = document.getElementById("overlay");
  const data = overlay.getContext("2d").getImageData(0, 0, overlay.width, overlay.height).data;
  let found = null;
  for (let i = 3; i < data.length; i += 4) {
    if (!data[i]) continue;
    const x = ((i - 3) / 4) % overlay.width, y = Math.floor((i - 3) / 4 / overlay.width);
    found = found ? { left: Math.min(found.left, x), top: Math.min(found.top, y), right: Math.max(found.right, x),
      bottom: Math.max(found.bottom, y) } : { left: x, top: y, right: x, bottom: y };
  }
  return found;
});

describe("the clicked pixel and the step", () => {
  test("the clicked pixel is outlined until the next click, and follows the pixel size", async () => {
    await opened({}, async (screen) => {
      assert.equal(await outlineBox(screen), null);
      // The outline is 3 canvas pixels wider than the square on each side.
      const around = (outline, x, y, size) => outline && outline.right - outline.left + 1 === size + 6 &&
        outline.bottom - outline.top + 1 === size + 6 && outline.left + 3 <= x && x < outline.right - 2 &&
        outline.top + 3 <= y && y < outline.bottom - 2;
      await screen.click(400, 140);
      await screen.settle();
      const first = await outlineBox(screen);
      assert.ok(around(first, 400, 140, 20), JSON.stringify(first));
      await screen.page.locator("#screen").focus();
      await screen.press(">");
      const grown = await outlineBox(screen);
      assert.equal(grown.right - grown.left + 1, 21 + 6, JSON.stringify(grown));
      await screen.press("d");
      assert.deepEqual(await outlineBox(screen), grown, "a key moved the outline");
      await screen.click(-3, 10);
      await screen.settle();
      assert.equal(await outlineBox(screen), null);
    });
  });

  test("while stepping, the current chip is tinted only as far as its tests are done", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#screen").focus();
      await screen.press("d");
      await screen.page.locator("#chips button").nth(0).click();
      await screen.settle();
      await screen.page.locator("#tests").fill("27");
      await screen.settle();
      const tint = await screen.page.locator("#chips button").nth(0).evaluate((chip) => chip.style.background);
      assert.match(tint, /50%/, tint);   // 27 of the block's 54 tests
      await screen.page.locator("#screen").focus();
      await screen.press("]");
      assert.match(await screen.page.locator("#chips button.current").evaluate((chip) => chip.style.background),
        /100%/);
    });
  });
});

describe("help where it is needed", () => {
  test("history lines link to the notes that explain them, and the notes are there", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#screen").focus();
      await screen.press("g");
      const before = (await screen.lines()).length;
      await screen.click(300, 200);
      await screen.settle();
      const notes = await screen.page.locator("#console a.what").evaluateAll((links) =>
        links.map((a) => new URL(a.href).hash.slice(1)));
      for (const note of ["sample-point", "w", "weights", "depth-test", "texel"]) assert.ok(notes.includes(note), note);
      // The links add nothing to the text: the lines read as the program printed them.
      assert.ok((await screen.lines()).slice(before)[0].startsWith("pixel ("));
      const page = await pages.browser.newPage();
      await page.goto(new URL("concepts.html", screen.page.url()).href);
      const ids = await page.locator("section[id]").evaluateAll((sections) => sections.map((s) => s.id));
      for (const note of [...notes, "depth-view", "difference", "fill-rule"]) assert.ok(ids.includes(note), note);
      await page.close();
      const beside = await screen.page.locator("#timeline a.what").getAttribute("href");
      assert.equal(beside, "concepts.html#depth-view");
    });
  });

  test("the key table is reachable from the top; Esc, then Tab, leaves the editor", async () => {
    await opened({ viewport: [1024, 640] }, async (screen) => {
      assert.match(await screen.page.locator("#editorHint").textContent(), /Esc, then Tab/);
      await screen.page.keyboard.press("Escape");
      await screen.page.keyboard.press("Tab");
      assert.equal(await focusInEditor(screen), false);
      await screen.page.locator("#keysLink").click();
      assert.equal(await screen.page.locator("#keys").getAttribute("open"), "");
      assert.ok(await screen.page.locator("#help").isVisible());
    });
  });
});

describe("layouts", () => {
  const rows = [...Viewports.map((viewport) => ({ viewport })), { viewport: [1366, 768], size: [1200, 700] }];

  for (const { viewport, size } of rows) {
    test(`at ${viewport.join("x")}${size ? `, ?size=${size.join("x")}` : ""} editor and screen sit side by side, ` +
      "the screen in view, unsmoothed", async () => {
      await opened({ viewport, size }, async (screen) => {
        const editorBox = await box(screen, "#editor"), screenBox = await box(screen, "#screen");
        assert.ok(editorBox.x + editorBox.width <= screenBox.x, "the screen is not beside the editor");
        assert.ok(await inView(screen, "#screen"), JSON.stringify(screenBox));
        assert.ok(await inView(screen, "#console"), "the output is out of view");
        assert.equal(await screen.page.locator("#screen").evaluate((c) => getComputedStyle(c).imageRendering),
          "pixelated");
        // The overlay lies exactly over the screen.
        assert.deepEqual(await box(screen, "#overlay"), screenBox);
        // A click lands on the virtual pixel under it, whatever the scale.
        await screen.click(0, (size ? size[1] : 400) - 1);
        await screen.settle();
        assert.match((await screen.lines()).at(0), /^pixel \(0, 0\)/);
      });
    });
  }

  test("at 1024x640 the comparison's three pictures share one row beside the editor", async () => {
    await opened({ viewport: [1024, 640] }, async (screen) => {
      await screen.page.locator("#gpu-switch").check();
      await screen.page.waitForFunction(() => pixelpipeCompare.result);
      const boxes = await screen.page.locator("#gpu-canvases canvas").evaluateAll((canvases) =>
        canvases.map((c) => c.getBoundingClientRect().toJSON()));
      assert.equal(boxes.length, 3);
      assert.ok(boxes.every((b) => b.top === boxes[0].top), JSON.stringify(boxes));
      assert.ok(boxes.every((b) => b.right <= 1024), JSON.stringify(boxes));
    });
  });

  test("Present shows the screen and the history larger, without the editor, and ends again", async () => {
    await opened({ viewport: [1366, 768] }, async (screen) => {
      const before = await box(screen, "#screen");
      await screen.page.locator("#present").click();
      await screen.page.waitForFunction(() => document.body.classList.contains("presenting"));
      assert.equal(await screen.page.locator("#editor").isHidden(), true);
      assert.equal(await screen.page.locator("#console").evaluate((c) => getComputedStyle(c).fontSize), "20px");
      const shown = await box(screen, "#screen");
      assert.ok(shown.width >= before.width, `${shown.width} < ${before.width}`);
      assert.ok(await inView(screen, "#screen"));
      await screen.page.locator("#present").click();
      await screen.page.waitForFunction(() => !document.body.classList.contains("presenting"));
      assert.equal(await screen.page.locator("#editor").isVisible(), true);
    });
  });
});
