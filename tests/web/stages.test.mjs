// A scene's own stages on the page: a stage typed into the editor draws as
// the snapshot program draws it, the "differs from pixelpipe" switch shows
// the difference view with its count, and a click's history gives both
// values of each decision that went through the stage.
import assert from "node:assert/strict";
import { describe, test } from "node:test";
import {
  editorText, historyOfScript, pageServerOfThisFile, pictureDifferences, snapshotOfScript, typeScript,
} from "./harness.mjs";

const pages = pageServerOfThisFile();

// Half a virtual pixel to the right: the shared shape moves, its colours shift.
const OffByHalf = `stage.viewport = function(x, y, width, height)
return (x + 1) * 0.5 * width + 0.5, (y + 1) * 0.5 * height
end
myBegin(TRIANGLES)
myColor(1, 0, 0) myVertex(-0.8, -0.8, 0)
myColor(0, 1, 0) myVertex(0.8, -0.8, 0)
myColor(0, 0, 1) myVertex(0, 0.8, 0)
myEnd()
`;

// Typed, then drawn by Auto-run.
async function typed(screen, text) {
  await typeScript(screen, text);
  await screen.page.waitForFunction(() => pixelpipePage.scriptsRan >= 1, null, { timeout: 10000 });
  await screen.settle();
}

async function assertDrawsAsSnapshot(screen, text, options) {
  const found = pictureDifferences(await screen.canvas(), snapshotOfScript(text, options).picture);
  assert.equal(found.length, 0, `${found.length} pixels differ from the snapshot program's, first: ` +
    JSON.stringify(found.slice(0, 3)));
}

// The canvas pixel at the centre of virtual pixel (x, y) of a 600 x 400
// screen at pixel size 20, as the screen places the squares.
const centre = (x, y) => [Math.round((x + 0.5) * 600 / 30.5), Math.round(400 - (y + 0.5) * 400 / 20.5)];

describe("a stage of one's own", () => {
  test("typed into the editor, it draws as the snapshot program draws it", async () => {
    await pages.opened({}, async (screen) => {
      await typed(screen, OffByHalf);
      const text = await editorText(screen);
      await assertDrawsAsSnapshot(screen, text);
      const plain = snapshotOfScript(text.replace(/^stage[^]*?\nend\n/, "")).picture;
      assert.ok(pictureDifferences(await screen.canvas(), plain).length > 0, "drawn without the stage");
    });
  });

  test("the switch shows where it differs from pixelpipe, with the count", async () => {
    await pages.opened({ scene: OffByHalf }, async (screen) => {
      const difference = screen.page.locator("#difference");
      await difference.check();
      await screen.settle();
      const text = await editorText(screen);
      await assertDrawsAsSnapshot(screen, text, { keys: "v" });
      const counted = snapshotOfScript(text, { keys: "v" }).lines.at(-1);
      assert.match(counted, /^differs from pixelpipe: \d+ pixels \(\d+ missing, magenta; \d+ extra, cyan; \d+ colour, yellow\)$/);
      assert.equal((await screen.lines()).at(-1), counted);
      const chip = await screen.page.locator("#chips button").first().getAttribute("title");
      assert.match(chip, /; your stages decided otherwise at \d+$/);
      await difference.uncheck();
      await screen.settle();
      assert.equal((await screen.lines()).at(-1), "difference view off");
      await assertDrawsAsSnapshot(screen, text);
    });
  });

  test("a click's history gives yours and pixelpipe's value of each decision", async () => {
    await pages.opened({ scene: OffByHalf }, async (screen) => {
      await screen.click(...centre(22, 15));
      await screen.settle();
      const lines = await screen.lines();
      const history = historyOfScript(await editorText(screen), 22, 15);
      assert.ok(history.includes("  viewport of corner 1: yours (27.5, 2), pixelpipe's (27, 2) (device x, y 0.8, -0.8)"),
        history.join("\n"));
      for (const line of history) assert.ok(lines.includes(line), `the page's history lacks ${JSON.stringify(line)}`);
    });
  });
});
