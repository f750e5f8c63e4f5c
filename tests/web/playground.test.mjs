// The playground as a student uses it: a script typed key by key into the
// editor and drawn by Auto-run or Ctrl+Enter, the examples menu, errors on
// their line with the last good picture kept, links that carry the script,
// added textures, animations with a frame slider, and history links that
// lead back to the script's lines. Pictures are compared with what the
// snapshot program draws for the same text.
import assert from "node:assert/strict";
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { describe, test } from "node:test";
import {
  editorText, historyOfScript, pictureDifferences, root, scriptTable, snapshotOfScript, snapshotProgram,
  pageServerOfThisFile, Swinging, typeScript,
} from "./harness.mjs";

const haveSnapshot = fs.existsSync(snapshotProgram);
const noSnapshot = `no ${snapshotProgram}: build the native program first`;
const pages = pageServerOfThisFile();

const opened = (options, body) => pages.opened(options, body);

const Triangle = `-- one triangle
myBegin(TRIANGLES)
myColor(1, 0.5, 0)
myVertex(-0.8, -0.6, 0)
myColor(0, 0.5, 1)
myVertex(0.7, -0.2, 0)
myVertex(-0.1, 0.9, 0)
myEnd()
`;

// Numbers of the editor's lines that carry `className`.
const markedLines = (screen, className) => screen.page.evaluate((name) =>
  [...document.querySelectorAll("#editor .cm-line")].flatMap((line, i) => (line.classList.contains(name) ? [i + 1] : [])),
className);

const cursorLine = (screen) => screen.page.evaluate(() => {
  const lines = [...document.querySelectorAll("#editor .cm-line")];
  return lines.findIndex((line) => line.classList.contains("cm-activeLine")) + 1;
});

// Until `count` scripts have been drawn (or have failed) since the page opened.
async function scriptsDrawn(screen, count) {
  await screen.page.waitForFunction((n) => pixelpipePage.scriptsRan >= n, count, { timeout: 10000 });
  await screen.settle();
}

async function assertDrawsAsSnapshot(screen, text, options) {
  const found = pictureDifferences(await screen.canvas(), snapshotOfScript(text, options).picture);
  assert.equal(found.length, 0, `${found.length} pixels differ from the snapshot program's, first: ` +
    JSON.stringify(found.slice(0, 3)));
}

describe("running", () => {
  test("a script typed key by key is drawn by Auto-run as the snapshot program draws it", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({}, async (screen) => {
      await typeScript(screen, Triangle);
      await scriptsDrawn(screen, 1);
      await assertDrawsAsSnapshot(screen, await editorText(screen));
      assert.equal(await screen.page.evaluate(() => localStorage.getItem("pixelpipe.script")), await editorText(screen));
    });
  });

  test("with Auto-run off nothing is drawn until Ctrl+Enter", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({}, async (screen) => {
      const startUp = await screen.canvas();
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, Triangle);
      await screen.page.waitForTimeout(600);
      assert.ok((await screen.canvas()).rgba.equals(startUp.rgba), "drawn without Ctrl+Enter");
      await screen.page.keyboard.press("Control+Enter");
      await scriptsDrawn(screen, 1);
      await assertDrawsAsSnapshot(screen, await editorText(screen));
    });
  });

  test("keys typed in the editor are the editor's; keys on the screen are the program's", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, "-- c.<");
      assert.deepEqual(await screen.lines(), []);
      await screen.page.locator("#screen").focus();
      await screen.press("c<");
      assert.deepEqual(await screen.lines(), ["scenario 'c'", "pixel size now 19"]);
      assert.equal(await editorText(screen), "-- c.<");
      await screen.page.locator("#editor .cm-content").click();
      await screen.page.keyboard.press("Home");
      await screen.page.keyboard.press("Tab");
      assert.match(await editorText(screen), /^\s+-- c\.<$/);
    });
  });
});

describe("examples", () => {
  const names = fs.readdirSync(path.join(root, "scenes")).filter((name) => name.endsWith(".lua")).sort();

  test("each draws what the snapshot program draws for its file", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({}, async (screen) => {
      assert.deepEqual(await screen.page.locator("#examples option").evaluateAll(
        (options) => options.slice(1).map((o) => o.value)), names);
      for (const [i, name] of names.entries()) {
        await screen.page.locator("#examples").selectOption(name);
        await scriptsDrawn(screen, i + 1);
        const text = fs.readFileSync(path.join(root, "scenes", name), "utf8");
        assert.equal(await editorText(screen), text, name);
        await assertDrawsAsSnapshot(screen, text);
      }
    });
  });

  test("replacing changed text asks first, and keeps the text when refused", async () => {
    await opened({}, async (screen) => {
      await typeScript(screen, "-- mine");
      const asked = [];
      screen.page.once("dialog", (dialog) => {
        asked.push(dialog.message());
        dialog.dismiss();
      });
      await screen.page.locator("#examples").selectOption("c.lua");
      await screen.page.waitForTimeout(100);
      assert.equal(asked.length, 1);
      assert.equal(await editorText(screen), "-- mine");
    });
  });
});

describe("errors", () => {
  // The bad scripts that can be typed: text without control characters.
  const typeable = scriptTable().map((s) => ({ ...s, text: Buffer.from(s.bytes, "base64").toString("latin1") }))
    .filter((s) => !/[\x00-\x09\x0b-\x1f\x7f-\xff]/.test(s.text));

  test("each bad script typed marks its line, prints the command line's line and keeps the picture", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, Triangle);
      await screen.page.keyboard.press("Control+Enter");
      await scriptsDrawn(screen, 1);
      const good = await screen.canvas();
      for (const [i, script] of typeable.entries()) {
        await typeScript(screen, script.text);
        const before = (await screen.lines()).length;
        await screen.page.keyboard.press("Control+Enter");
        await scriptsDrawn(screen, i + 2);
        const failure = `scene.lua:${script.line}`;
        const printed = (await screen.lines()).slice(before).filter((line) => line !== "scene 'scene.lua'");
        assert.deepEqual(printed, [failure], script.name);
        assert.equal(await screen.page.locator("#scriptMessage").textContent(), failure);
        assert.deepEqual(await markedLines(screen, "cm-scriptError"), [Number(script.line.split(":")[0])], script.name);
        assert.ok((await screen.canvas()).rgba.equals(good.rgba), `${script.name} changed the picture`);
        await screen.page.locator("#screen").focus();
        const answered = (await screen.lines()).length;
        await screen.press("H");
        assert.equal((await screen.lines())[answered], "Keybindings:", script.name);
      }
      assert.ok(typeable.some((s) => s.name === "endless_loop"));
    });
  });

  test("after a failed script, a click explains the picture that stayed", async () => {
    await opened({}, async (screen) => {
      await screen.press("c");
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, "myVertex(1, 'x', 0)\n");
      await screen.page.keyboard.press("Control+Enter");
      await scriptsDrawn(screen, 1);
      await screen.click(400, 150);
      await screen.settle();
      const lines = await screen.lines();
      assert.ok(lines.includes("pixel (20, 12) in scene 'c':"), lines.join("\n"));
    });
  });

  test("an endless loop is stopped and reported well within two seconds", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, "while true do end\n");
      const started = Date.now();
      await screen.page.keyboard.press("Control+Enter");
      await scriptsDrawn(screen, 1);
      const took = Date.now() - started;
      assert.ok(took < 2000, `took ${took} ms`);
      assert.match(await screen.page.locator("#scriptMessage").textContent(), /^scene\.lua:1: .*budget/);
    });
  });
});

describe("keeping and sharing", () => {
  test("a copied link shows the same picture in a fresh page; reload restores the text", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    let link, text;
    await opened({}, async (screen) => {
      await typeScript(screen, Triangle);
      await scriptsDrawn(screen, 1);
      text = await editorText(screen);
      await screen.page.locator("#copyLink").click();
      await screen.page.waitForFunction(() => location.hash.startsWith("#scene="));
      link = await screen.page.evaluate(() => location.hash.slice(1));
      await screen.page.goto(screen.page.url().replace(/#.*/, ""));
      await screen.settle();
      assert.equal(await editorText(screen), text);
    });
    await opened({ hash: link }, async (screen) => {
      assert.equal(await editorText(screen), text);
      assert.deepEqual(await screen.lines(), []);
      await assertDrawsAsSnapshot(screen, text);
    });
  });

  test("a link to a hostile script answers; the next visit runs it again only if its run came back", async () => {
    const hostile = "xpcall(function() while true do end end,\n  function(m) while true do end end)\n";
    const failure = "scene.lua:1: the frame's budget of 20000000 Lua instructions is spent";
    let link;
    await opened({}, async (screen) => {
      link = await screen.page.evaluate((text) => squeeze(text), hostile);
    });
    await opened({ hash: "scene=" + link }, async (screen) => {
      assert.equal(await screen.page.locator("#scriptMessage").textContent(), failure);
      const before = (await screen.lines()).length;
      await screen.press("H");   // the tab answers: H lists the keys
      assert.ok((await screen.lines()).length > before + 5, (await screen.lines()).join("\n"));
      const plain = screen.page.url().replace(/[?#].*/, "");
      await screen.page.goto(plain);
      await screen.settle();
      assert.equal(await editorText(screen), hostile);
      assert.equal(await screen.page.locator("#scriptMessage").textContent(), failure);
      // As if the tab had been ended while the text ran: it comes back, not run.
      await screen.page.evaluate(() => localStorage.setItem("pixelpipe.script.ran", "no"));
      await screen.page.goto(plain);
      await screen.settle();
      assert.equal(await editorText(screen), hostile);
      assert.equal(await screen.page.evaluate(() => pixelpipePage.scriptsRan), 0);
      assert.equal(await screen.page.locator("#scriptMessage").textContent(), "");
      assert.match((await screen.lines()).join("\n"), /did not finish its run/);
    });
  });

  test("ten thousand printed lines reach the output pane at once", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, "for i = 1, 10000 do print('line', i) end\n");
      const started = Date.now();
      await screen.page.keyboard.press("Control+Enter");
      await scriptsDrawn(screen, 1);
      const took = Date.now() - started;
      assert.ok(took < 5000, `took ${took} ms`);
      const lines = await screen.lines();
      assert.equal(lines.filter((line) => line.startsWith("line\t")).length, 10000);
      assert.equal(lines[lines.length - 1], "line\t10000");
    });
  });

  test("a link that does not decode is named in one line and the default example is loaded", async () => {
    const example = fs.readFileSync(path.join(root, "scenes", "c.lua"), "utf8");
    for (const hash of ["scene=AAAA", "scene=not*base64", "scene="]) {
      await opened({ hash }, async (screen) => {
        const lines = await screen.lines();
        assert.equal(lines.length, 1, hash);
        assert.match(lines[0], /does not decode/);
        assert.equal(await editorText(screen), example);
      });
    }
  });
});

describe("links from anywhere", () => {
  // Seeded, so that a failure names a link that can be tried again.
  function randomLinks(count, seed = 17) {
    const alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_=+/%*. ";
    const links = [];
    for (let i = 0; i < count; i++) {
      let link = "";
      const length = (seed = (seed * 1103515245 + 12345) % 2147483648) % 300;
      for (let k = 0; k < length; k++) link += alphabet[(seed = (seed * 1103515245 + 12345) % 2147483648) % alphabet.length];
      links.push(link);
    }
    return links;
  }

  test("random #scene= codes are refused unless they decode, and never hang the page; a real one comes back", async () => {
    await opened({}, async (screen) => {
      const outcomes = await screen.page.evaluate(async (links) => {
        const found = [];
        for (const link of links) {
          try {
            found.push(typeof (await unsqueeze(link)));
          } catch (e) {
            found.push("refused");
          }
        }
        return found;
      }, randomLinks(300));
      // Only base64url can decode; most random codes are refused.
      const links = randomLinks(300);
      links.forEach((link, i) => {
        if (!/^[A-Za-z0-9_-]*$/.test(link)) assert.equal(outcomes[i], "refused", link);
      });
      assert.ok(outcomes.filter((o) => o === "refused").length > 250);
      const back = await screen.page.evaluate(async () => unsqueeze(await squeeze("myEnd() -- ü\n")));
      assert.equal(back, "myEnd() -- ü\n");
      // 8 MB of spaces squeeze into a short link, and are refused.
      const bomb = await screen.page.evaluate(async () => {
        const code = await squeeze(" ".repeat(8 << 20));
        try {
          await unsqueeze(code);
          return { length: code.length, refused: false };
        } catch {
          return { length: code.length, refused: true };
        }
      });
      assert.ok(bomb.length < 20000 && bomb.refused, JSON.stringify(bomb));
    });
  });
});

describe("textures", () => {
  // A 4 x 3 image of distinct colours, as PNG bytes made by the browser.
  async function pngOf(screen, pixels, width, height) {
    const base64 = await screen.page.evaluate(async ({ pixels, width, height }) => {
      const canvas = new OffscreenCanvas(width, height);
      const data = new ImageData(new Uint8ClampedArray(pixels), width, height);
      canvas.getContext("2d").putImageData(data, 0, 0);
      const bytes = new Uint8Array(await (await canvas.convertToBlob({ type: "image/png" })).arrayBuffer());
      return btoa(String.fromCharCode(...bytes));
    }, { pixels, width, height });
    return Buffer.from(base64, "base64");
  }

  const Textured = `myBindTexture("squares.ppm")
myBegin(TRIANGLES)
myTexCoord(0, 1) myVertex(-1, -1, 0)
myTexCoord(1, 1) myVertex(1, -1, 0)
myTexCoord(1, 0) myVertex(1, 1, 0)
myTexCoord(0, 1) myVertex(-1, -1, 0)
myTexCoord(1, 0) myVertex(1, 1, 0)
myTexCoord(0, 0) myVertex(-1, 1, 0)
myEnd()
`;

  test("an added PNG draws the texels the same image as a PPM draws in the snapshot program", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    const [width, height] = [4, 3];
    const rgba = [], rgb = [];
    for (let i = 0; i < width * height; i++) {
      const colour = [(i * 53) % 256, (i * 97 + 40) % 256, (255 - i * 19) % 256];
      rgba.push(...colour, 255);
      rgb.push(...colour);
    }
    const dir = fs.mkdtempSync(path.join(root, "build-web", "textures-"));
    try {
      fs.writeFileSync(path.join(dir, "squares.ppm"), Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`),
        Buffer.from(rgb)]));
      await opened({}, async (screen) => {
        const png = await pngOf(screen, rgba, width, height);
        await screen.page.locator("#autorun").uncheck();
        await typeScript(screen, Textured);
        await screen.page.locator("#addTexture").setInputFiles({ name: "squares.png", mimeType: "image/png", buffer: png });
        await scriptsDrawn(screen, 1);
        assert.ok((await screen.lines()).includes("squares.ppm: 4 x 3 image"));
        await assertDrawsAsSnapshot(screen, await editorText(screen), { textures: dir });
      });
    } finally {
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  test("a file that is no image, or too large a one, gives the reader's one line", async () => {
    await opened({}, async (screen) => {
      await screen.page.locator("#addTexture").setInputFiles({ name: "bad.ppm", mimeType: "image/x-portable-pixmap",
        buffer: Buffer.from("P3\n1 1\n255\n0 0 0\n") });
      await screen.page.locator("#addTexture").setInputFiles({ name: "bad.png", mimeType: "image/png",
        buffer: Buffer.from("not a png") });
      await screen.page.waitForFunction(() => document.getElementById("console").textContent.includes("bad.png"));
      const wide = await pngOf(screen, Array(16385 * 4).fill(255), 16385, 1);
      await screen.page.locator("#addTexture").setInputFiles({ name: "wide.png", mimeType: "image/png", buffer: wide });
      await screen.page.waitForFunction(() => document.getElementById("console").textContent.includes("wide.ppm"));
      assert.deepEqual((await screen.lines()).filter((line) => line !== "scene 'scene.lua'"), [
        "Unable to open file for texture 'bad.ppm': not a PPM (raw) file (c1=P, c2=3).",
        "Unable to open file for texture 'bad.ppm': bad.png is not an image the browser can decode.",
        "Unable to open file for texture 'wide.ppm': bad PPM header (width, height and maximum value must be " +
          "numbers from 1, at most 16384 x 16384).",
      ]);
    });
  });
});

describe("textures in links", () => {
  const Textured = `myBindTexture("tiles.ppm")
myBegin(TRIANGLES)
myTexCoord(0, 1) myVertex(-1, -1, 0)
myTexCoord(1, 1) myVertex(1, -1, 0)
myTexCoord(1, 0) myVertex(1, 1, 0)
myEnd()
`;
  const ppm = (width, height, texels) => Buffer.concat([Buffer.from(`P6\n${width} ${height}\n255\n`), texels]);
  const Small = ppm(4, 3, Buffer.from(Array.from({ length: 4 * 3 * 3 }, (_, i) => (i * 53 + 17) % 256)));
  // Noise does not compress: 256 x 256 of it pass the link's 64 KB.
  const Large = ppm(256, 256, crypto.randomBytes(256 * 256 * 3));

  const differs = (a, b) => a.width !== b.width || a.height !== b.height || !a.rgba.equals(b.rgba);

  // The link copied after the script is drawn with texture `bytes` added.
  async function copiedLink(bytes) {
    let link, picture, message;
    await opened({}, async (screen) => {
      await screen.page.locator("#autorun").uncheck();
      await typeScript(screen, Textured);
      await screen.page.locator("#addTexture").setInputFiles({ name: "tiles.ppm", mimeType: "image/x-portable-pixmap",
        buffer: bytes });
      await scriptsDrawn(screen, 1);
      picture = await screen.canvas();
      await screen.page.locator("#copyLink").click();
      await screen.page.waitForFunction(() => location.hash.startsWith("#scene="));
      link = await screen.page.evaluate(() => location.hash.slice(1));
      message = await screen.page.locator("#scriptMessage").textContent();
    });
    return { link, picture, message };
  }

  test("a link with a small added texture draws the same picture in a fresh context", async () => {
    const { link, picture, message } = await copiedLink(Small);
    assert.match(link, /&tex=tiles\.ppm:[A-Za-z0-9_-]+/);
    assert.doesNotMatch(message, /texture/);
    await opened({ hash: link, window: false }, async (screen) => {
      const lines = await screen.lines();
      assert.ok(lines.includes("tiles.ppm: 4 x 3 image"), JSON.stringify(lines));
      assert.deepEqual(lines.filter((line) => /refused|not found|found in none/.test(line)), []);
      assert.ok(!differs(await screen.canvas(), picture), "the recipient draws another picture");
    });
    await opened({ hash: link.replace(/&tex=[^&]*/, ""), window: false }, async (screen) => {
      assert.ok(differs(await screen.canvas(), picture), "the texture changes nothing");
    });
  });

  test("a link whose textures pass the limit carries none and the copy names them", async () => {
    const { link, message } = await copiedLink(Large);
    assert.doesNotMatch(link, /tex=/);
    assert.match(message, /carries none of the textures it uses, tiles\.ppm, as together they pass 64 KB/);
  });

  test("a tampered link's textures are refused in one line and the script still runs", async () => {
    const { link } = await copiedLink(Small);
    const entry = link.match(/tex=([^&]*)/)[1];
    const [, code] = entry.split(":");
    const tampered = [
      ["a code that does not inflate", `tiles.ppm:AAAA${code}`, /texture 'tiles\.ppm' does not decode/],
      ["a name that leaves the folder", `..%2Ftiles.ppm:${code}`, /no texture's name and code/],
      ["a name with no .ppm", `tiles:${code}`, /no texture's name and code/],
      ["no code", "tiles.ppm:", /no texture's name and code/],
      ["a name twice", `tiles.ppm:${code}&tex=tiles.ppm:${code}`, /names a texture twice/],
      ["more than 64 KB of it", `tiles.ppm:${"A".repeat(70000)}`, /pass 64 KB/],
    ];
    for (const [what, value, line] of tampered) {
      const hash = link.replace(/tex=[^&]*/, "tex=" + value);
      await opened({ hash, window: false }, async (screen) => {
        const lines = await screen.lines();
        const refused = lines.filter((text) => /^the link's textures are refused/.test(text));
        assert.equal(refused.length, 1, `${what}: ${JSON.stringify(lines)}`);
        assert.match(refused[0], line, what);
        assert.equal(await editorText(screen), Textured, what);
        assert.ok(lines.some((text) => /texture 'tiles\.ppm' (not found|found in none)/.test(text)), `${what}: ${JSON.stringify(lines)}`);
      });
    }
  });
});

describe("animations and the pixel history", () => {
  const frameShown = (screen, label) => screen.page.waitForFunction(
    (want) => document.getElementById("frameNumber").textContent === want, label, { timeout: 5000 });

  test("the slider shows each frame as the snapshot program draws it, and a click explains that frame", async (t) => {
    if (!haveSnapshot) return t.skip(noSnapshot);
    await opened({ scene: Swinging }, async (screen) => {
      await frameShown(screen, "frame 5 of 5");
      for (const frame of [2, 5]) {
        await screen.page.locator("#frameSlider").fill(String(frame));
        await frameShown(screen, `frame ${frame} of 5`);
        assert.equal(await screen.page.locator("#pause").textContent(), "Play");
        // The last frame is the picture the animation leaves, its grid drawn over it.
        const want = snapshotOfScript(Swinging, { frame: frame === 5 ? 0 : frame }).picture;
        assert.equal(pictureDifferences(await screen.canvas(), want).length, 0, `frame ${frame}`);
        const before = (await screen.lines()).length;
        await screen.click(300, 330);
        await screen.settle();
        const printed = (await screen.lines()).slice(before);
        const [, x, y] = printed[0].match(/^pixel \((\d+), (\d+)\)/);
        assert.deepEqual(printed, historyOfScript(Swinging, x, y, frame === 5 ? 0 : frame));
      }
    });
  });

  test("Pause stops the playing at the frame shown; Play plays on to the last", async () => {
    const animation = fs.readFileSync(path.join(root, "scenes", "f.lua"));
    await opened({ scene: animation, waitForStart: false }, async (screen) => {
      await screen.page.waitForFunction(() => Module._pageFrameCount() === 40 && Module._pageFrameShown() >= 1);
      await screen.page.locator("#pause").click();
      const shown = await screen.page.evaluate(() => Module._pageFrameShown());
      assert.ok(shown < 40, `frame ${shown} was shown before the pause`);
      await screen.page.waitForTimeout(200);
      assert.equal(await screen.page.evaluate(() => Module._pageFrameShown()), shown);
      assert.equal(await screen.page.evaluate(() => Module._pageBusy()), 0);
      await screen.page.locator("#pause").click();
      await frameShown(screen, "frame 40 of 40");
    });
  });

  test("a click lists the line of the triangle's myBegin; its link moves the editor's cursor there", async () => {
    await opened({ scene: Triangle }, async (screen) => {
      await screen.click(300, 200);
      await screen.settle();
      const lines = await screen.lines();
      assert.ok(lines.includes("block 1 (scene.lua:2), triangle: drawn"), lines.join("\n"));
      await screen.page.locator("#console a", { hasText: "scene.lua:2" }).click();
      assert.equal(await cursorLine(screen), 2);
      await screen.page.locator("#console .event").hover();
      assert.deepEqual(await markedLines(screen, "cm-historyLine"), [2, 4, 6, 7]);
    });
  });

  test("the history's links and groups come from its JSON: a reworded history links as before", async () => {
    await opened({ scene: Triangle }, async (screen) => {
      // The printed lines as another wording would print them, their
      // numbers and their number of lines kept.
      await screen.page.evaluate(() => {
        const format = playground.formatLine;
        playground.formatLine = (text) => format(text
          .replace(/^block (\d+) \((\S+)\), triangle: (\w+)$/, "triangle of block $1, from $2, $3")
          .replace(/^  corners from lines (\d+), (\d+), (\d+)$/, "  myVertex calls of its corners: $1, $2 and $3"));
      });
      await screen.click(300, 200);
      await screen.settle();
      const lines = await screen.lines();
      assert.ok(lines.includes("triangle of block 1, from scene.lua:2, drawn"), lines.join("\n"));
      assert.ok(lines.includes("  myVertex calls of its corners: 4, 6 and 7"), lines.join("\n"));
      await screen.page.locator("#console a", { hasText: "scene.lua:2" }).click();
      assert.equal(await cursorLine(screen), 2);
      await screen.page.locator("#console .event a", { hasText: /^6$/ }).click();
      assert.equal(await cursorLine(screen), 6);
      await screen.page.locator("#console .event").hover();
      assert.deepEqual(await markedLines(screen, "cm-historyLine"), [2, 4, 6, 7]);
    });
  });
});
