// Takes docs/playground.png, the README's picture of the web page: headless
// Chromium on the built page (build-web/web) at 1280 x 800 with the script
// of scene d in the editor, its picture, and the history of the corner both
// triangles share, the pointer on its first block so that the editor marks
// the lines that drew it.
import fs from "node:fs";
import path from "node:path";
import { root, startPageServer } from "../tests/web/harness.mjs";

const pages = await startPageServer();
try {
  const screen = await pages.open({ scene: fs.readFileSync(path.join(root, "scenes", "d.lua")) });
  await screen.page.setViewportSize({ width: 1280, height: 800 });
  await screen.click(310, 190);
  await screen.settle();
  await screen.page.locator("#console .event").first().hover();
  await screen.page.screenshot({ path: path.join(root, "docs", "playground.png") });
  await screen.close();
} finally {
  await pages.close();
}
