// Every row of the golden table on the web page: the keys typed into the
// page leave the window's picture on the canvas at every virtual pixel
// centre, and the console pane shows the lines the window prints.
import assert from "node:assert/strict";
import { test } from "node:test";
import { assertGolden, goldenTable, inOrder, pageServerOfThisFile } from "./harness.mjs";

const table = goldenTable();
// What drawing prints besides the keys' own lines.
const drawingLine = /^(\S+\.ppm: \d+ x \d+ image|Unable to open input file)$/;
const pages = pageServerOfThisFile();

for (const row of table.cases) {
  test(`${row.name}: ${row.width} x ${row.height}, keys ${JSON.stringify(row.keys)}`, async () => {
    const screen = await pages.open({ size: [row.width, row.height], textures: row.textures });
    try {
      await screen.press(row.keys);
      const canvas = await screen.canvas();
      assert.deepEqual([canvas.width, canvas.height], [row.width, row.height]);
      assertGolden(canvas, row);

      const lines = await screen.lines();
      assert.ok(inOrder(row.printed, lines), `console ${JSON.stringify(lines)} lacks ${JSON.stringify(row.printed)}`);
      const others = lines.filter((line) => !row.printed.includes(line));
      assert.deepEqual(others.filter((line) => !drawingLine.test(line)), []);
      assert.deepEqual(screen.errors, []);
    } finally {
      await screen.close();
    }
  });
}
