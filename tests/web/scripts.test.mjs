// Scene scripts on the page: every golden row with its scene replaced by the
// scene's script (given as ?scene=) leaves the golden picture, byte for byte
// the snapshot program's picture of the same script and keys, and the same
// lines, and every bad script of the table ends with the command line's
// line, after which the program still answers.
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import {
  assertGolden, goldenTable, inOrder, pictureDifferences, root, scriptTable, snapshotOfScript, pageServerOfThisFile,
} from "./harness.mjs";

const table = goldenTable();
const startState = scriptTable("start_state");
const drawingLine = /^(\S+\.ppm: \d+ x \d+ image|Unable to open input file)$/;
const sceneLine = (line) => line.startsWith("scenario '") || line.startsWith("scene '");
const pages = pageServerOfThisFile();

// [letter, keys] with the last scene letter of `keys` replaced by 's', or
// null if the keys show no scene.
function scripted(keys) {
  const last = Math.max(...[..."abcdefgh"].map((c) => keys.lastIndexOf(c)));
  if (last < 0) return null;
  return [keys[last], keys.slice(0, last) + "s" + keys.slice(last + 1)];
}

const opened = (options, body) => pages.opened(options, body);

describe("golden rows drawn by their scene's script", () => {
  let noTextures;
  before(() => {
    noTextures = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-no-textures-"));
  });
  after(() => fs.rmSync(noTextures, { recursive: true, force: true }));

  for (const row of table.cases) {
    const change = scripted(row.keys);
    if (!change) continue;
    const [letter, keys] = change;
    test(`${row.name}: scenes/${letter}.lua, keys ${JSON.stringify(keys)}`, async () => {
      const scene = fs.readFileSync(path.join(root, "scenes", `${letter}.lua`));
      await opened({ size: [row.width, row.height], textures: row.textures, scene }, async (screen) => {
        await screen.press(keys);
        const canvas = await screen.canvas();
        if (row.name in startState) {
          // The built-in scene draws in a colour an earlier scene left; the
          // script from the start-up state, as the built-in scene alone.
          const alone = snapshotOfScript("", {
            keys: startState[row.name], window: [row.width, row.height], textures: row.textures ? undefined : noTextures,
          });
          assert.equal(pictureDifferences(canvas, alone.picture).length, 0, "differs from the scene drawn alone");
        } else {
          assertGolden(canvas, row);
        }
        const snapshot = snapshotOfScript(scene, {
          keys, window: [row.width, row.height], textures: row.textures ? undefined : noTextures,
        });
        const differing = pictureDifferences(canvas, snapshot.picture);
        assert.equal(differing.length, 0, `differs from the snapshot program's picture: ${JSON.stringify(differing.slice(0, 3))}`);
        // The folders a texture warning names are each front end's own.
        const textureWarning = /^scene\.lua:\d+: warning: texture '/;
        const unwarned = (lines) => lines.filter((line) => !textureWarning.test(line));
        assert.deepEqual(unwarned(await screen.lines()), unwarned(snapshot.lines));
        assert.equal((await screen.lines()).length - unwarned(await screen.lines()).length,
          row.textures ? 0 : keys.split("s").length, "a texture warning a display");
        const lines = unwarned(await screen.lines()).filter((line) => !sceneLine(line) && !drawingLine.test(line));
        const printed = row.printed.filter((line) => !sceneLine(line));
        assert.ok(inOrder(printed, lines), `console ${JSON.stringify(lines)} lacks ${JSON.stringify(printed)}`);
        assert.deepEqual(lines.filter((line) => !printed.includes(line)), []);
      });
    });
  }
});

describe("bad scripts", () => {
  const cRow = table.cases.find((row) => row.keys === "c" && row.width === 600 && row.height === 400);
  let startUp;

  before(async () => {
    await opened({}, async (screen) => {
      startUp = await screen.canvas();
    });
  });

  for (const script of scriptTable()) {
    test(`${script.name} ends with its line and leaves the picture; H and c answer afterwards, and on the next visit`,
      async () => {
        await opened({ scene: Buffer.from(script.bytes, "base64") }, async (screen) => {
          const lines = await screen.lines();
          assert.deepEqual(lines.filter((line) => !sceneLine(line)), [`scene.lua:${script.line}`]);
          assert.equal(await screen.page.locator("#scriptMessage").textContent(), `scene.lua:${script.line}`);
          assert.ok((await screen.canvas()).rgba.equals(startUp.rgba), "the failed script changed the picture");
          await screen.press("Hc");
          assert.deepEqual((await screen.lines()).slice(lines.length),
            [...table.help, "scenario 'c'"]);
          assertGolden(await screen.canvas(), cRow);
          // The plain address runs the text kept from this visit again, as its
          // run came back: the page must start and answer all the same.
          await screen.page.goto(screen.page.url().replace(/[?#].*/, "") + "?window");
          await screen.settle();
          await screen.page.locator("#screen").focus();
          const before = (await screen.lines()).length;
          await screen.press("H");
          assert.deepEqual((await screen.lines()).slice(before), table.help);
        });
      });
  }
});

describe("structural mistakes", () => {
  for (const script of scriptTable("warned")) {
    test(`${script.name} prints its warnings and draws as the script without the mistake`, async () => {
      const text = Buffer.from(script.bytes, "base64");
      await opened({ scene: text }, async (screen) => {
        const lines = (await screen.lines()).filter((line) => !sceneLine(line));
        assert.deepEqual(lines, script.warnings.map((warning) => `scene.lua:${warning}`));
        const same = snapshotOfScript(Buffer.from(script.same, "base64"));
        const differing = pictureDifferences(await screen.canvas(), same.picture);
        assert.equal(differing.length, 0, `draws another picture: ${JSON.stringify(differing.slice(0, 3))}`);
      });
    });
  }

  test("a myBegin inside a block leaves one chip, block 1, on the timeline strip", async () => {
    const nested = scriptTable("warned").find((script) => script.name === "begin_inside_a_block");
    await opened({ scene: Buffer.from(nested.bytes, "base64") }, async (screen) => {
      await screen.press("]");
      const chips = screen.page.locator("#chips button");
      assert.equal(await chips.count(), 1);
      assert.match(await chips.nth(0).getAttribute("title"), /^block 1: /);
    });
  });
});

describe("a script from a file", () => {
  test("is drawn as its ?scene= twin; one that is not text, or too long, gets the command line's line", async () => {
    const row = table.cases.find((r) => r.name === "scene_c");
    const compiled = scriptTable().find((script) => script.name === "compiled_chunk");
    await opened({}, async (screen) => {
      await screen.page.locator("#openScript").setInputFiles(path.join(root, "scenes", "c.lua"));
      await screen.settle();
      await screen.page.waitForFunction(() => pixelpipePage.scriptsRan === 1);
      await screen.settle();
      assertGolden(await screen.canvas(), row);
      const drawn = await screen.canvas();
      screen.page.on("dialog", (dialog) => dialog.accept());
      await screen.page.locator("#openScript").setInputFiles({ name: "compiled.luac", mimeType: "application/octet-stream",
        buffer: Buffer.from(compiled.bytes, "base64") });
      await screen.page.waitForFunction(() => document.getElementById("scriptMessage").textContent !== "");
      await screen.settle();
      assert.equal(await screen.page.locator("#scriptMessage").textContent(), `scene.lua:${compiled.line}`);
      assert.equal((await screen.lines()).at(-1), `scene.lua:${compiled.line}`);
      assert.ok((await screen.canvas()).rgba.equals(drawn.rgba));
      const huge = Buffer.alloc(6 << 20, "-- a comment line\n");
      await screen.page.locator("#openScript").setInputFiles({ name: "huge.lua", mimeType: "text/plain", buffer: huge });
      await screen.page.waitForFunction(() => document.getElementById("scriptMessage").textContent.includes("4 MB"));
      assert.equal(await screen.page.locator("#scriptMessage").textContent(),
        "scene.lua:1: the script is larger than 4 MB; a scene script is a short text");
    });
  });
});
