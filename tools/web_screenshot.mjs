// Takes docs/web.png, the README's picture of the web page: headless
// Chromium on the built page (build-web/web) after the keys "tg", scene g
// in perspective-correct mode at its last frame, and a click on a pixel of
// the clock tower, which prints its history.
import path from "node:path";
import { root, startPageServer } from "../tests/web/harness.mjs";

const pages = await startPageServer();
try {
  const screen = await pages.open();
  await screen.page.setViewportSize({ width: 1200, height: 700 });
  await screen.press("tg");
  await screen.click(300, 200);
  await screen.settle();
  await screen.page.screenshot({ path: path.join(root, "docs", "web.png"), fullPage: true });
  await screen.close();
} finally {
  await pages.close();
}
