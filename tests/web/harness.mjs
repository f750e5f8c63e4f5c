// Drives the web page in a real browser: serves the built page on
// 127.0.0.1, starts headless Chromium through playwright-core, opens the
// page, types keys and clicks, and reads back the canvas and the panes.
//
// Settings: PIXELPIPE_WEB_DIR (the built page, default build-web/web) and
// CHROMIUM (the browser, default `chromium` on PATH, else /usr/bin/chromium).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { after, before } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const root = path.resolve(here, "..", "..");
export const webDir = path.resolve(process.env.PIXELPIPE_WEB_DIR || path.join(root, "build-web", "web"));

const Types = {
  ".html": "text/html; charset=utf-8",
  ".css": "text/css",
  ".js": "text/javascript",
  ".mjs": "text/javascript",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
};

// A static server for `dir` on a free port of 127.0.0.1.
export async function serve(dir) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(dir, path.normalize(name === "/" ? "/index.html" : name));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim() || "/usr/bin/chromium";
  } catch {
    return "/usr/bin/chromium";
  }
}

// Headless Chromium has no GPU here; its WebGL2 is SwiftShader's, which
// it gives only with --use-angle=swiftshader --enable-unsafe-swiftshader
// (without them it still falls back to it, but logs a deprecation error).
// `extraArgs` add flags of a test's own.
export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    args: ["--headless", "--disable-gpu", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
      ...extraArgs],
  });
}

// The server and browser shared by one test file: started before its first
// test, ended after its last. Called where the file's tests are declared.
export function pageServerOfThisFile() {
  const pages = {};
  before(async () => Object.assign(pages, await startPageServer()));
  after(() => pages.close());
  return pages;
}

// A server and a browser of their own; `close` ends both.
export async function startPageServer() {
  if (!fs.existsSync(path.join(webDir, "pixelpipe.wasm"))) {
    throw new Error(`no built page in ${webDir}: build build-web first (scripts/web builds it)`);
  }
  const server = await serve(webDir);
  const browser = await launchBrowser();
  return {
    server,
    browser,
    open: (options) => openPage(browser, server.url, options),
    // Opens a page, runs `body(screen)` on it, checks that the page threw
    // nothing, and closes it.
    async opened(options, body) {
      const screen = await openPage(browser, server.url, options);
      try {
        await body(screen);
        assert.deepEqual(screen.errors, [], "uncaught exceptions in the page");
      } finally {
        await screen.close();
      }
    },
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// Every byte of `bytes` as %XX: a scene parameter that may hold any byte.
export function percentEncoded(bytes) {
  return [...Buffer.from(bytes)].map((b) => "%" + b.toString(16).padStart(2, "0")).join("");
}

// Opens the page with options { size: [w, h], textures: false, scene (the
// bytes or text of a scene script), query, hash, viewport: [w, h], window }
// and waits for its first picture. Unless `window` is false, the page starts
// as the window program starts (?window); the tests of the window's
// behaviour rely on that.
export async function openPage(browser, baseUrl, options = {}) {
  const params = new URLSearchParams(options.query || {});
  if (options.window !== false) params.set("window", "");
  if (options.size) params.set("size", options.size.join("x"));
  if (options.textures === false) params.set("textures", "no");
  let search = params.toString();
  if (options.scene !== undefined) search += (search ? "&" : "") + "scene=" + percentEncoded(options.scene);
  const page = await browser.newPage(options.viewport ? { viewport: { width: options.viewport[0],
    height: options.viewport[1] } } : {});
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => message.type() === "error" && errors.push(`console: ${message.text()}`));
  page.on("response", (response) => response.status() >= 400 && errors.push(`${response.status()} ${response.url()}`));
  await page.goto(`${baseUrl}index.html?${search}${options.hash ? "#" + options.hash : ""}`);
  const screen = new Screen(page, errors);
  if (options.waitForStart !== false) await screen.settle();
  if (options.window !== false) await page.locator("#screen").focus();
  return screen;
}

export class Screen {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;   // uncaught exceptions, console errors and failed requests
  }

  // Until the program runs and every frame and event it was given is done,
  // and the timeline strip shows the last.
  async settle() {
    await this.page.waitForFunction(() => window.Module && Module.calledRun && pixelpipePage.started &&
      Module._pageBusy() === 0 && !window.pixelpipeTimeline?.pending,
      null, { polling: "raf", timeout: 20000 });
  }

  // Types `keys` one by one as real key presses, then waits for the frames.
  async press(keys, { settle = true } = {}) {
    for (const key of keys) await this.page.keyboard.press(keyName(key));
    if (settle) await this.settle();
  }

  // A click at canvas pixel (x, y), wherever the page has scaled the canvas to.
  async click(x, y) {
    const box = await this.page.locator("#screen").boundingBox();
    const width = await this.page.evaluate(() => document.getElementById("screen").width);
    const height = await this.page.evaluate(() => document.getElementById("screen").height);
    await this.page.mouse.click(box.x + (x + 0.5) * box.width / width, box.y + (y + 0.5) * box.height / height);
  }

  // The canvas (or another, by its id) as { width, height, rgba }.
  async canvas(id = "screen") {
    const { width, height, base64 } = await this.page.evaluate((id) => {
      const canvas = document.getElementById(id);
      const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = "";
      for (let i = 0; i < data.length; i += 8192) binary += String.fromCharCode(...data.subarray(i, i + 8192));
      return { width: canvas.width, height: canvas.height, base64: btoa(binary) };
    }, id);
    return { width, height, rgba: Buffer.from(base64, "base64") };
  }

  async lines(pane = "#console") {
    const text = await this.page.locator(pane).textContent();
    return text.split("\n").filter((line, i, all) => i < all.length - 1 || line !== "");
  }

  async status() {
    return this.page.locator("#status").textContent();
  }

  close() {
    return this.page.close();
  }
}

// The editor: emptied, then `text` typed into it key by key.
export async function typeScript(screen, text) {
  await screen.page.locator("#editor .cm-content").click();
  await screen.page.keyboard.press("Control+A");
  await screen.page.keyboard.press("Delete");
  await screen.page.keyboard.type(text);
}

// The editor's text, line by line as it shows it.
export const editorText = (screen) => screen.page.evaluate(() =>
  [...document.querySelectorAll("#editor .cm-line")].map((line) => line.textContent).join("\n"));

// Playwright's name for the key that types `character`.
function keyName(character) {
  return { " ": "Space", "\n": "Enter", "\t": "Tab", "\b": "Backspace", "\x1b": "Escape" }[character] || character;
}

// Canvas pixel (x, y from the top) as [r, g, b].
export function pixelAt(canvas, x, y) {
  const i = (y * canvas.width + x) * 4;
  return [canvas.rgba[i], canvas.rgba[i + 1], canvas.rgba[i + 2]];
}

// The native snapshot program, built by the test command beside the page.
export const snapshotProgram = process.env.PIXELPIPE_SNAPSHOT || path.join(root, "build", "pixelpipe-snapshot");

// What one of the tables beside this file prints as JSON; the helpers it
// shares with the other suites are found in tests/support.
function pythonTable(script, args = []) {
  const env = { ...process.env, PYTHONPATH: path.join(root, "tests", "support") };
  return JSON.parse(execFileSync("python3", [path.join(here, script), ...args], { encoding: "utf8", maxBuffer: 1 << 26, env }));
}

// The golden table (see golden_table.py).
export function goldenTable() {
  return pythonTable("golden_table.py");
}

// Runs the snapshot program on scene script `text`, saved as scene.lua (the
// page's name for its script) in a folder of its own where it runs, with
// the arguments `args("scene.lua", folder)`; returns its standard output and
// the folder's out.ppm if it wrote one.
function snapshotWithScript(text, args, { alone = false } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-page-"));
  try {
    fs.writeFileSync(path.join(dir, "scene.lua"), text);
    // A script's textures are looked for beside the program too: a copy of
    // it in the folder finds only the textures the caller names.
    let program = snapshotProgram;
    if (alone) {
      program = path.join(dir, "pixelpipe-snapshot");
      fs.copyFileSync(snapshotProgram, program);
      fs.chmodSync(program, 0o755);
    }
    const stdout = execFileSync(program, args("scene.lua", dir), { cwd: dir, encoding: "utf8", stdio: "pipe" });
    const out = path.join(dir, "out.ppm");
    return { stdout, picture: fs.existsSync(out) ? readPpm(fs.readFileSync(out)) : null };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// What the snapshot program draws for scene script `text` after `keys` in a
// window of `window` pixels, with the sample textures or only those of
// `textures`, in the last frame or frame `frame`, with more arguments
// `args`: { width, height, rgb } of a binary PPM, and the lines it prints.
export function snapshotOfScript(text, { keys = "", textures = undefined, frame = 0, window = [600, 400],
  args = [] } = {}) {
  const { stdout, picture } = snapshotWithScript(text, (script, dir) => [
    "--textures", textures || path.join(root, "build"), "--scene", script, "--window", window.join("x"),
    ...(keys ? ["--keys", keys] : []), ...(frame ? ["--frame", String(frame)] : []), ...args,
    "-o", path.join(dir, "out.ppm")], { alone: textures !== undefined });
  return { picture, lines: stdout.split("\n").slice(0, -1) };
}

// The lines the snapshot program prints for the history of virtual pixel
// (x, y) of scene script `text` in frame `frame` (0: the last).
export function historyOfScript(text, x, y, frame = 0) {
  return snapshotWithScript(text, (script) => ["--textures", path.join(root, "build"), "--scene", script,
    ...(frame ? ["--frame", String(frame)] : []), "--history", `${x},${y}`]).stdout.trimEnd().split("\n");
}

// What the snapshot program prints for scene script `text` with `args`
// (e.g. --timeline --json), as one text.
export function printedForScript(text, args) {
  return snapshotWithScript(text, (script) => ["--textures", path.join(root, "build"), "--scene", script, ...args]).stdout;
}

export function readPpm(bytes) {
  const header = bytes.subarray(0, 64).toString("latin1").match(/^P6\s+(\d+)\s+(\d+)\s+255\s/);
  const [width, height] = [Number(header[1]), Number(header[2])];
  return { width, height, rgb: bytes.subarray(header[0].length) };
}

// Canvas pixels that differ from picture `ppm`, which the snapshot program
// drew with the same framebuffer code, so byte for byte: [{x, y, want, got}]
// (y from the top); one entry naming the size if the sizes differ.
export function pictureDifferences(canvas, ppm) {
  if (canvas.width !== ppm.width || canvas.height !== ppm.height) return [{ size: [ppm.width, ppm.height] }];
  const found = [];
  for (let i = 0; i < ppm.width * ppm.height; i++) {
    const want = [...ppm.rgb.subarray(3 * i, 3 * i + 3)];
    const got = [...canvas.rgba.subarray(4 * i, 4 * i + 3)];
    if (want.some((w, c) => w !== got[c])) found.push({ x: i % ppm.width, y: Math.floor(i / ppm.width), want, got });
  }
  return found;
}

// The tables of scene scripts (see script_table.py): the bad scripts
// [{ name, bytes (base64), line }], "warned" [{ name, bytes, warnings,
// same }] and "start_state" {row: built-in keys}.
export function scriptTable(which = "bad") {
  return pythonTable("script_table.py", which === "bad" ? [] : [which]);
}

export const Tolerance = 2;   // per channel, as the window tests allow

// Virtual pixels whose centre on the canvas differs from `golden` (a hex
// string of grid colours, top row first): [{x, yFromTop, want, got}].
export function differences(canvas, centres, golden, gridWidth) {
  const found = [];
  for (const [x, y, index] of centres) {
    const want = [0, 1, 2].map((c) => parseInt(golden.substr((index * 3 + c) * 2, 2), 16));
    const got = pixelAt(canvas, x, y);
    if (want.some((w, c) => Math.abs(w - got[c]) > Tolerance)) {
      found.push({ x: index % gridWidth, yFromTop: Math.floor(index / gridWidth), want, got });
    }
  }
  return found;
}

// Fails unless the canvas shows, at every virtual pixel centre, one of the
// golden pictures of table row `row`.
export function assertGolden(canvas, row) {
  const found = row.goldens.map((golden) => ({
    path: golden.path,
    differing: differences(canvas, row.centres, golden.pixels, row.grid[0]),
  }));
  const best = found.reduce((a, b) => (b.differing.length < a.differing.length ? b : a));
  assert.equal(best.differing.length, 0,
    `${best.differing.length} virtual pixels differ from ${best.path}, first: ` +
    best.differing.slice(0, 5).map((d) => `(${d.x}, ${row.grid[1] - 1 - d.yFromTop}) want ${d.want} got ${d.got}`)
      .join("; "));
}

// Whether `wanted` occurs in `lines` in order, maybe with others between;
// `matches` compares a line with a wanted one.
export function inOrder(wanted, lines, matches = (line, want) => line === want) {
  let i = 0;
  for (const line of lines) if (i < wanted.length && matches(line, wanted[i])) i++;
  return i === wanted.length;
}

// A scene script of five frames, a triangle turning 10 degrees a frame.
export const Swinging = `frames = 5
function draw(frame)
  myRotate(frame * 10, 0, 0, 1)
  myBegin(TRIANGLES)
  myColor(0, 0.6, 0.2)
  myVertex(-0.9, -0.9, 0)
  myVertex(0.9, -0.9, 0)
  myVertex(0, 0.9, 0)
  myEnd()
end
`;
