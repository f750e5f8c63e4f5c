// Figures and links for a teacher: "Save picture" gives the snapshot
// program's picture for the same script and size, byte for byte, with the
// step's ring and the clicked pixel's outline when shown; "Save animation"
// gives every frame of the scene; a copied link reopens the same view
// (pixel size, frame, step, depth view, comparison) in a fresh browser
// context. The saved files are decoded by the browser's own PNG decoder.
import assert from "node:assert/strict";
import fs from "node:fs";
import { describe, test } from "node:test";
import { pictureDifferences, snapshotOfScript, snapshotProgram, pageServerOfThisFile, Swinging } from "./harness.mjs";

const haveSnapshot = fs.existsSync(snapshotProgram);
const noSnapshot = `no ${snapshotProgram}: build the native program first`;
const pages = pageServerOfThisFile();

const opened = (options, body) => pages.opened({ window: false, ...options }, body);

const TwoTriangles = `myBegin(TRIANGLES)
myColor(1, 0.5, 0) myVertex(-0.8, -0.6, 0)
myColor(0, 0.5, 1) myVertex(0.7, -0.2, 0) myVertex(-0.1, 0.9, 0)
myEnd()
myBegin(TRIANGLES)
myColor(0.2, 0.8, 0.2) myVertex(-0.9, 0.1, -0.5) myVertex(0.9, 0.2, 0.5) myVertex(0.1, -0.9, 0)
myEnd()
`;

// The file the button `selector` downloads, as bytes.
async function downloaded(screen, selector) {
  const [download] = await Promise.all([screen.page.waitForEvent("download"), screen.page.locator(selector).click()]);
  return { name: download.suggestedFilename(), bytes: fs.readFileSync(await download.path()) };
}

// The frames of PNG `bytes` as the browser decodes them: [{ width, height,
// rgba }], one for a still picture.
async function decoded(screen, bytes) {
  const frames = await screen.page.evaluate(async (base64) => {
    const data = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const decoder = new ImageDecoder({ data, type: "image/png", colorSpaceConversion: "none" });
    await decoder.tracks.ready;
    const found = [];
    for (let i = 0; i < decoder.tracks.selectedTrack.frameCount; i++) {
      const { image } = await decoder.decode({ frameIndex: i });
      const canvas = new OffscreenCanvas(image.displayWidth, image.displayHeight);
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      image.close();
      const rgba = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let binary = "";
      for (let k = 0; k < rgba.length; k += 8192) binary += String.fromCharCode(...rgba.subarray(k, k + 8192));
      found.push({ width: canvas.width, height: canvas.height, base64: btoa(binary) });
    }
    return found;
  }, bytes.toString("base64"));
  return frames.map(({ width, height, base64 }) => ({ width, height, rgba: Buffer.from(base64, "base64") }));
}

function assertSame(picture, ppm, what) {
  const found = pictureDifferences(picture, ppm);
  assert.equal(found.length, 0, `${what}: ${found.length} pixels differ from the snapshot program's, first: ` +
    JSON.stringify(found.slice(0, 3)));
}

describe("Save picture", () => {
  const rows = [
    { viewport: [1024, 640], keys: "" },
    { viewport: [1366, 768], keys: "<<<<" },
    { viewport: [1366, 768], size: [1200, 700], keys: "]=" },
    { viewport: [1280, 800], size: [450, 330], keys: "/" },
  ];
  for (const { viewport, size, keys } of rows) {
    test(`at ${viewport.join("x")}${size ? `, ?size=${size.join("x")}` : ""}, keys ${JSON.stringify(keys)}: ` +
      "the snapshot program's picture", async (t) => {
      if (!haveSnapshot) return t.skip(noSnapshot);
      await opened({ viewport, size, scene: TwoTriangles }, async (screen) => {
        await screen.page.locator("#screen").focus();
        if (keys) await screen.press(keys);
        const { name, bytes } = await downloaded(screen, "text=Save picture");
        assert.equal(name, "pixelpipe.png");
        const [picture, ...more] = await decoded(screen, bytes);
        assert.equal(more.length, 0);
        assertSame(picture, snapshotOfScript(TwoTriangles, { keys, window: size || [600, 400] }).picture, keys);
      });
    });
  }

  test("with the clicked pixel's outline: the snapshot's picture but for the outline around that pixel", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({ scene: TwoTriangles }, async (screen) => {
      await screen.click(300, 200);
      await screen.settle();
      const [picture] = await decoded(screen, (await downloaded(screen, "text=Save picture")).bytes);
      const found = pictureDifferences(picture, snapshotOfScript(TwoTriangles).picture);
      assert.ok(found.length > 40, `only ${found.length} pixels of outline`);
      assert.ok(found.every((d) => Math.abs(d.x - 300) < 20 && Math.abs(d.y - 200) < 20), JSON.stringify(found[0]));
      assert.ok(found.some((d) => d.got.join() === "255,255,0"), "no yellow in the outline");
    });
  });

  test("each of the comparison's pictures saves as it is shown", async () => {
    await opened({ scene: TwoTriangles }, async (screen) => {
      await screen.page.locator("#gpu-switch").check();
      await screen.page.waitForFunction(() => pixelpipeCompare.result);
      const figures = screen.page.locator("#gpu-canvases figure");
      for (let i = 0; i < 3; i++) {
        const { name, bytes } = await downloaded(screen, `#gpu-canvases figure:nth-child(${i + 1}) .saveFigure`);
        assert.match(name, /^pixelpipe-(pixelpipe|webgl|difference)\.png$/);
        const [picture] = await decoded(screen, bytes);
        const shown = await figures.nth(i).locator("canvas").evaluate((canvas) =>
          [canvas.width, canvas.height, Array.from(canvas.getContext("2d").getImageData(0, 0, canvas.width,
            canvas.height).data)]);
        assert.deepEqual([picture.width, picture.height], shown.slice(0, 2), name);
        assert.ok(picture.rgba.equals(Buffer.from(shown[2])), `${name} differs from its canvas`);
      }
    });
  });
});

describe("Save animation", () => {
  test("is offered for an animation only, and holds each of its frames as the snapshot program draws it",
    async (t) => {
      if (!haveSnapshot) return t.skip(noSnapshot);
      await opened({ scene: TwoTriangles }, async (screen) => {
        assert.equal(await screen.page.locator("text=Save animation").isHidden(), true);
      });
      await opened({ scene: Swinging, viewport: [1024, 640] }, async (screen) => {
        const { name, bytes } = await downloaded(screen, "text=Save animation");
        assert.equal(name, "pixelpipe-animation.png");
        const frames = await decoded(screen, bytes);
        assert.equal(frames.length, 5);
        // The last frame is the picture the animation leaves, its grid drawn over it.
        frames.forEach((frame, i) => assertSame(frame, snapshotOfScript(Swinging, { frame: i === 4 ? 0 : i + 1 }).picture,
          `frame ${i + 1}`));
      });
    });
});

describe("a copied link", () => {
  // Opens the link copied from `screen` in a fresh context and gives it to `body`.
  async function reopened(screen, body) {
    await screen.page.locator("#copyLink").click();
    await screen.page.waitForFunction(() => location.hash.startsWith("#scene="));
    const hash = await screen.page.evaluate(() => location.hash.slice(1));
    const want = { canvas: await screen.canvas(), view: await viewOf(screen) };
    await opened({ hash }, async (fresh) => body(fresh, want, hash));
  }

  const viewOf = (screen) => screen.page.evaluate(() => ({
    pixelSize: pixelpipeTimeline.current.pixelSize,
    step: pixelpipeTimeline.current.step,
    frame: Module._pageFrameShown(),
    depth: document.getElementById("depth").checked,
    gpu: document.getElementById("gpu-switch").checked,
    testCount: document.getElementById("test-count").textContent,
  }));

  test("reopens the pixel size, the step, the depth view and the comparison", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({ scene: TwoTriangles }, async (screen) => {
      await screen.page.locator("#screen").focus();
      await screen.press("<".repeat(8));
      await screen.page.locator("#chips button").nth(1).click();
      await screen.settle();
      await screen.page.locator("#tests").fill("40");
      await screen.settle();
      await screen.page.locator("#depth").check();
      await screen.settle();
      await screen.page.locator("#gpu-switch").check();
      await screen.page.waitForFunction(() => pixelpipeCompare.result);
      await reopened(screen, async (fresh, want, hash) => {
        assert.match(hash, /&px=12&step=2\.40&depth=1&gpu=1$/);
        assert.deepEqual(await viewOf(fresh), want.view);
        assert.equal(want.view.testCount.startsWith("block 2: test 40 of "), true, want.view.testCount);
        assert.ok((await fresh.canvas()).rgba.equals(want.canvas.rgba), "the picture differs");
        assertSame(await fresh.canvas(), snapshotOfScript(TwoTriangles, { keys: "<".repeat(8),
          args: ["--step", "2.40", "--depth"] }).picture, "the reopened view");
        assert.ok(await fresh.page.evaluate(() => pixelpipeCompare.result), "no comparison");
      });
    });
  });

  test("reopens a paused animation at its frame", async () => {
    await opened({ scene: Swinging }, async (screen) => {
      await screen.page.locator("#frameSlider").fill("3");
      await screen.page.waitForFunction(() => document.getElementById("frameNumber").textContent === "frame 3 of 5");
      await reopened(screen, async (fresh, want, hash) => {
        assert.match(hash, /&px=20&frame=3$/);
        assert.deepEqual(await viewOf(fresh), want.view);
        assert.equal(await fresh.page.locator("#pause").textContent(), "Play");
        assert.ok((await fresh.canvas()).rgba.equals(want.canvas.rgba), "the frame differs");
      });
    });
  });

  // Seeded, so that a failure names a view that can be tried again.
  function randomViews(count, seed = 29) {
    const names = ["px", "step", "frame", "depth", "gpu"], alphabet = "0123456789.-+e x%&=";
    const next = (n) => (seed = (seed * 1103515245 + 12345) % 2147483648) % n;
    return Array.from({ length: count }, () => names.filter(() => next(2)).map((name) =>
      `${name}=${Array.from({ length: next(8) }, () => alphabet[next(alphabet.length)]).join("")}`).join("&"));
  }

  test("with view values that mean nothing opens the script's whole picture", async () => {
    const views = ["px=0&step=x&frame=-1&depth=yes", "px=99&step=9999.1&gpu=2", "px=20.5&frame=1e3"];
    for (const view of [...views, ...randomViews(8)]) {
      await opened({ scene: TwoTriangles }, async (plain) => {
        const hash = (await plain.page.evaluate(async (text) => "scene=" + await squeeze(text), TwoTriangles)) + "&" + view;
        const want = await plain.canvas();
        await opened({ hash }, async (fresh) => {
          // A random view may hold a pixel size or a block that exists: then the page shows it.
          const { pixelSize, step } = await viewOf(fresh);
          const given = new URLSearchParams(view);
          if (!/^\d+$/.test(given.get("px") ?? "")) assert.equal(pixelSize, 20, view);
          if (given.get("depth") !== "1") assert.equal(step.depth, false, view);
          if (step.on) assert.match(await fresh.page.locator("#test-count").textContent(), /^block/, view);
          else if (pixelSize === 20 && !step.depth) assert.ok((await fresh.canvas()).rgba.equals(want.rgba), view);
        });
      });
    }
  });
});
