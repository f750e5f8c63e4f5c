// Takes docs/web.png, the README's picture of the web page: headless
// Chromium on the built page (build-web/web) after the keys "cH" and a
// click, then "g" to its last frame.
import path from "node:path";
import { root, startSession } from "../tests/web/harness.mjs";

const session = await startSession();
try {
  const screen = await session.open();
  await screen.page.setViewportSize({ width: 1200, height: 700 });
  await screen.press("cH");
  await screen.click(300, 200);
  await screen.press("g");
  await screen.page.screenshot({ path: path.join(root, "docs", "web.png"), fullPage: true });
  await screen.close();
} finally {
  await session.close();
}
