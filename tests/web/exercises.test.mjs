// Exercises in the page: opened by name, by link and from a pack file; the
// start not solved and the goal's text solved, as the checker says; the
// difference picture byte for byte the snapshot program's; a click's
// history followed by the goal's verdict; progress kept over a reload; bad
// links, packs and kept progress one line each; and no line of any goal in
// what the page serves or holds in memory.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { test } from "node:test";
import zlib from "node:zlib";
import { pageServerOfThisFile, pictureDifferences, readPpm, root, snapshotProgram, typeScript, webDir,
  editorText, pixelAt } from "./harness.mjs";

const pages = pageServerOfThisFile();
const checkProgram = path.join(root, "build", "pixelpipe-check");
const course = (name) => path.join(root, "exercises", name);
const read = (name, file) => fs.readFileSync(path.join(course(name), file), "utf8");
const packOf = (name) => JSON.parse(fs.readFileSync(path.join(webDir, "exercises", `${name}.json`), "utf8"));
const linkCode = (bytes) => zlib.deflateRawSync(Buffer.from(bytes)).toString("base64url");

async function verdict(screen, wanted = null) {
  await screen.page.waitForFunction((want) => {
    const text = document.getElementById("exerciseVerdict").textContent;
    return want === null ? text !== "" : text === want;
  }, wanted, { timeout: 20000 });
  return screen.page.locator("#exerciseVerdict").textContent();
}

const openExercise = (name, options = {}) => pages.open({ window: false, query: { exercise: name }, ...options });

// The checker's own line for `text` as an answer, less "NAME: ".
function checkerLine(name, text) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-answer-"));
  try {
    fs.writeFileSync(path.join(dir, "scene.lua"), text);
    let out;
    try {
      out = execFileSync(checkProgram, [course(name), "scene.lua", "--textures", path.join(root, "build")],
        { cwd: dir, encoding: "utf8" });
    } catch (failed) {
      out = failed.stdout;
    }
    return out.trim().replace(/^scene\.lua: /, "");
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The snapshot program's picture of the exercise for answer `text`.
function snapshotPicture(name, text, show) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-answer-"));
  try {
    fs.writeFileSync(path.join(dir, "scene.lua"), text);
    try {
      execFileSync(snapshotProgram, ["--exercise", course(name), "--scene", "scene.lua", "--show", show,
        "--textures", path.join(root, "build"), "-o", "out.ppm"], { cwd: dir, stdio: "pipe" });
    } catch (failed) {
      if (failed.status !== 1) throw failed;   // 1: the answer differs, the picture is written
    }
    return readPpm(fs.readFileSync(path.join(dir, "out.ppm")));
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

const exercisePicture = (screen) => screen.canvas("exercisePicture");

const clickedPixel = (screen) => screen.page.evaluate(() => {
  const at = Module._pageClickedPixel() >> 2;
  return [...Module.HEAP32.subarray(at + 1, at + 3)];
});

// Clicks the first pixel the last check found differing.
async function clickDiffering(screen) {
  const { left, top, size } = await screen.page.evaluate(() => {
    const at = Module._pageExercisePixels() >> 2;
    const [x, y] = Module.HEAP32.subarray(at + 2, at + 4);
    const timeline = pixelpipeTimeline.current;
    return pixelpipeMarks.square(x, y, timeline.grid, timeline.pixelSize);
  });
  await screen.click(Math.floor(left + size / 2), Math.floor(top + size / 2));
  await screen.settle();
}

const chooseView = (screen, name) => screen.page.locator(`#exerciseViews input[value=${name}]`).check();

// Still, with keys, and an animation compared in every frame.
const Answers = ["02_three_colours", "09_texture_quad", "12_animation"];

test("an exercise opened by name starts unsolved, and its goal's text typed in is solved, in the checker's words", async () => {
  for (const name of Answers) {
    const pack = packOf(name);
    const screen = await openExercise(name);
    try {
      assert.equal(await screen.page.locator("#task h2").first().textContent(), pack.title, name);
      assert.equal(await editorText(screen), read(name, "start.lua"), name);
      const start = await verdict(screen);
      assert.equal(start, checkerLine(name, read(name, "start.lua")), name);
      assert.notEqual(start, "solved", name);
      // The screen is set up as the exercise sets it: its window and keys.
      assert.deepEqual(await screen.page.evaluate(() => [pixelpipeTimeline.current.grid, pixelpipeTimeline.current.pixelSize]),
        [[pack.grid.columns, pack.grid.rows], pack.grid.pixelSize], name);
      await typeScript(screen, read(name, "goal.lua"));
      await verdict(screen, "solved");
      assert.deepEqual(screen.errors, [], name);
    } finally {
      await screen.close();
    }
  }
});

test("the exercise menu lists the built-in exercises and opens the one chosen", async () => {
  const screen = await pages.open({ window: false });
  try {
    const names = fs.readdirSync(path.join(root, "exercises")).sort();
    await screen.page.waitForFunction((count) => document.querySelectorAll("#exerciseMenu option").length === count,
      names.length + 1);
    assert.deepEqual(await screen.page.locator("#exerciseMenu option").evaluateAll((options) =>
      options.slice(1).map((option) => option.value)), names);
    await Promise.all([screen.page.waitForURL(/[?&]exercise=06_look_at/),
      screen.page.locator("#exerciseMenu").selectOption("06_look_at")]);
    await screen.settle();
    assert.equal(await screen.page.locator("#task h2").first().textContent(), packOf("06_look_at").title);
    assert.equal(await screen.page.locator("#exerciseMenu").inputValue(), "06_look_at");
  } finally {
    await screen.close();
  }
});

test("Check compares in the exercise's setup, whatever keys were pressed since, with Auto-run off", async () => {
  const name = "09_texture_quad";
  const screen = await openExercise(name);
  try {
    await verdict(screen);
    await screen.page.locator("#autorun").uncheck();
    const wrong = read(name, "goal.lua").replaceAll("myTexCoord(2, 2)", "myTexCoord(2, 1.5)");
    assert.notEqual(wrong, read(name, "goal.lua"));
    await typeScript(screen, wrong);
    await screen.page.locator("#screen").focus();
    await screen.press(">>t");
    await screen.page.locator("#check").click();
    const line = await verdict(screen, checkerLine(name, wrong));
    assert.match(line, /^\d+ pixels? differs? \(frame 1: /);
    await typeScript(screen, read(name, "goal.lua"));
    await screen.page.locator("#check").click();
    await verdict(screen, "solved");
  } finally {
    await screen.close();
  }
});

test("the goal and difference pictures are the snapshot program's, byte for byte, in the checker's colours", async () => {
  const name = "02_three_colours";
  const start = read(name, "start.lua");
  const screen = await openExercise(name);
  try {
    await verdict(screen);
    for (const show of ["goal", "difference"]) {
      await chooseView(screen, show);
      const canvas = await exercisePicture(screen);
      assert.deepEqual(pictureDifferences(canvas, snapshotPicture(name, start, show)).slice(0, 5), [], show);
      if (show !== "difference") continue;
      // Inside the triangle the colour differs (yellow); far outside neither draws (white).
      assert.deepEqual(pixelAt(canvas, 300, 250), [255, 255, 0]);
      assert.deepEqual(pixelAt(canvas, 20, 20), [255, 255, 255]);
    }
    // An answer that draws nothing misses every pixel the goal draws.
    await typeScript(screen, "-- nothing\n");
    await verdict(screen, checkerLine(name, "-- nothing\n"));
    assert.deepEqual(pixelAt(await exercisePicture(screen), 300, 250), [255, 0, 255]);
    await chooseView(screen, "yours");
    assert.equal(await screen.page.locator("#exercisePicture").isHidden(), true);
  } finally {
    await screen.close();
  }
});

test("a click on a marked pixel prints your history, then the goal's verdict there from the pack", async () => {
  const name = "02_three_colours";
  const pack = packOf(name);
  const screen = await openExercise(name);
  try {
    await verdict(screen);
    await screen.page.locator("#clearOutput").click();
    await screen.click(300, 250);   // inside the triangle, whose colours differ
    await screen.settle();
    await screen.page.waitForFunction(() => /^goal: /m.test(document.getElementById("console").textContent));
    const lines = await screen.lines();
    const goalAt = lines.findIndex((line) => line.startsWith("goal: "));
    assert.ok(lines.slice(0, goalAt).some((line) => /^block 1\b/.test(line)), lines.join("\n"));
    const [x, y] = await clickedPixel(screen);
    assert.equal(lines[goalAt], `goal: ${pack.goal[0].verdicts[`${x},${y}`]}`);
    assert.equal(goalAt, lines.length - 1);
    // A pixel that does not differ gets the history alone.
    await screen.page.locator("#clearOutput").click();
    await screen.click(20, 20);
    await screen.settle();
    assert.ok(!(await screen.lines()).some((line) => line.startsWith("goal: ")));
  } finally {
    await screen.close();
  }
});

test("a stage exercise: the answer is drawn over the scene that differs first, as the checker and snapshot see it, and solved", async () => {
  const name = "15_fill_rule";
  const own = "stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n";
  const screen = await openExercise(name);
  try {
    assert.equal(await editorText(screen), read(name, "start.lua"));
    assert.equal(await verdict(screen), checkerLine(name, read(name, "start.lua")));
    await typeScript(screen, own);
    const line = await verdict(screen, checkerLine(name, own));
    assert.match(line, /^\d+ pixels differ \(pairs\.lua: \d+ colour; scene b: \d+ extra\)$/);
    // Yours is the stage over pairs.lua, where it differs first; goal and
    // difference are that scene's, each the snapshot program's picture.
    await screen.settle();
    assert.deepEqual(pictureDifferences(await screen.canvas(), snapshotPicture(name, own, "yours")).slice(0, 5), []);
    for (const show of ["goal", "difference"]) {
      await chooseView(screen, show);
      assert.deepEqual(pictureDifferences(await exercisePicture(screen), snapshotPicture(name, own, show)).slice(0, 5), [],
        show);
      assert.equal(await screen.page.locator("#exerciseFrame").textContent(), "pairs.lua");
    }
    // A marked pixel's goal verdict comes from that scene's pictures.
    await chooseView(screen, "yours");
    await screen.page.locator("#clearOutput").click();
    await clickDiffering(screen);
    await screen.page.waitForFunction(() => /^goal: /m.test(document.getElementById("console").textContent));
    const [x, y] = await clickedPixel(screen);
    const verdicts = packOf(name).scenes[0].goal[0].verdicts;
    assert.ok((await screen.lines()).includes(`goal: ${verdicts[`${x},${y}`]}`));
    await typeScript(screen, read(name, "goal.lua"));
    await verdict(screen, "solved");
    assert.deepEqual(screen.errors, []);
  } finally {
    await screen.close();
  }
});

// An exercise folder of the test's own, packed by the checker.
function packFixture(check) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pixelpipe-exercise-"));
  const folder = path.join(dir, "own_points");
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, "task.md"), "# Two points\n\nDraw `two` points:\n\n- one red\n- one <b>blue</b>\n");
  fs.writeFileSync(path.join(folder, "start.lua"), "");
  fs.writeFileSync(path.join(folder, "goal.lua"),
    "myBegin(POINTS)\nmyColor(1, 0, 0) myVertex(0.25, 0.25, 0)\nmyColor(0, 0, 1) myVertex(-0.5, 0.5, 0)\nmyEnd()\n");
  fs.writeFileSync(path.join(folder, "check.lua"), check);
  const out = path.join(dir, "own_points.json");
  execFileSync(checkProgram, ["--pack", folder, "-o", out]);
  return { dir, out };
}

test("Open… of a pack opens its exercise, its task as text; with reveal = \"picture\" a click tells nothing of the goal", async () => {
  const { dir, out } = packFixture('reveal = "picture"\nwindow = "300x200"\n');
  const screen = await pages.open({ window: false });
  try {
    await screen.page.locator("#openScript").setInputFiles(out);
    await verdict(screen, "2 pixels differ (frame 1: 2 missing)");
    assert.equal(await screen.page.locator("#task li").nth(1).textContent(), "one <b>blue</b>");
    assert.equal(await screen.page.locator("#task code").textContent(), "two");
    assert.equal(await screen.page.locator("#task b").count(), 0);
    assert.deepEqual(await screen.page.evaluate(() =>
      [document.getElementById("screen").width, document.getElementById("screen").height]), [300, 200]);
    await screen.page.locator("#clearOutput").click();
    await clickDiffering(screen);
    const lines = await screen.lines();
    assert.ok(lines.some((line) => /^pixel \(/.test(line) || line !== ""), lines.join("\n"));
    assert.ok(!lines.some((line) => line.startsWith("goal: ")), lines.join("\n"));
  } finally {
    await screen.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test("an exercise opened by link, and the link the page copies, open the same exercise", async () => {
  const name = "01_points";
  const packText = fs.readFileSync(path.join(webDir, "exercises", `${name}.json`));
  const screen = await pages.open({ window: false, hash: "exercise=" + linkCode(packText) });
  try {
    assert.equal(await screen.page.locator("#task h2").first().textContent(), packOf(name).title);
    await typeScript(screen, read(name, "goal.lua"));
    await verdict(screen, "solved");
    await screen.page.locator("#exerciseLink").click();
    await screen.page.waitForFunction(() => location.hash.startsWith("#exercise="));
    const code = await screen.page.evaluate(() => new URLSearchParams(location.hash.slice(1)).get("exercise"));
    assert.deepEqual(zlib.inflateRawSync(Buffer.from(code, "base64url")), packText);
  } finally {
    await screen.close();
  }
});

test("progress is kept over a reload: the last text and that it was solved; unreadable progress is one line", async () => {
  const name = "04_transform_order";
  const screen = await openExercise(name);
  try {
    await verdict(screen);
    await typeScript(screen, read(name, "goal.lua"));
    await verdict(screen, "solved");
    await typeScript(screen, read(name, "start.lua"));
    await screen.page.waitForFunction(() => document.getElementById("exerciseVerdict").textContent !== "solved");
    await screen.page.reload();
    await screen.settle();
    assert.equal(await editorText(screen), read(name, "start.lua"));
    assert.match(await screen.page.locator("#exerciseProgress").textContent(), /solved/);
    await screen.page.evaluate((key) => localStorage.setItem(key, "{not json"), `pixelpipe.exercise.${name}`);
    await screen.page.reload();
    await screen.settle();
    await verdict(screen);
    assert.deepEqual((await screen.lines()).filter((line) => line !== ""),
      [`the progress kept for exercise ${name} is not readable and is ignored; it starts from its start script`]);
    assert.equal(await editorText(screen), read(name, "start.lua"));
    assert.equal(await screen.page.locator("#exerciseProgress").textContent(), "");
  } finally {
    await screen.close();
  }
});

test("a bad name, link or pack is one line, and the page starts as without an exercise", async () => {
  const good = JSON.parse(fs.readFileSync(path.join(webDir, "exercises", "01_points.json"), "utf8"));
  const packWith = (change) => linkCode(JSON.stringify({ ...good, ...change }));
  const cases = [
    [{ query: { exercise: "nope" } }, /^there is no built-in exercise 'nope'; the built-in ones are 01_points, /],
    [{ hash: "exercise=!!" }, /^the link's #exercise= does not decode: it is not a compressed pack/],
    [{ hash: "exercise=" + "A".repeat((1 << 20) + 1) }, /^the link's #exercise= is too long \(1048577 characters/],
    [{ hash: "exercise=" + linkCode(Buffer.alloc(70 << 20)) }, /does not decode: it inflates past 64 MB/],
    [{ hash: "exercise=" + linkCode("{not json") }, /^the link's #exercise= is not JSON/],
    [{ hash: "exercise=" + packWith({ goal: [] }) }, /is not an exercise pack: its "goal" does not hold/],
    [{ hash: "exercise=" + packWith({ settings: { ...good.settings, keys: "q" } }) }, /its keys "q" hold one/],
    [{ hash: "exercise=" + packWith({ settings: { ...good.settings, window: "5000x10" } }) }, /its window is not/],
    [{ hash: "exercise=" + packWith({ grid: { ...good.grid, pixelSize: 10 } }) }, /its grid is not the one/],
    [{ hash: "exercise=" + packWith({ goal: [{ ...good.goal[0], pixels: good.goal[0].pixels.slice(6) }] }) },
      /the pixels of goal frame 1 are not/],
  ];
  for (const [options, line] of cases) {
    const screen = await pages.open({ window: false, ...options });
    try {
      const lines = (await screen.lines()).filter((l) => l !== "");
      assert.equal(lines.length, 1, `${JSON.stringify(options).slice(0, 80)}: ${lines.join(" | ")}`);
      assert.match(lines[0], line);
      assert.equal(await screen.page.locator("#exercise").isHidden(), true);
      assert.equal(await editorText(screen), fs.readFileSync(path.join(root, "scenes", "c.lua"), "utf8"));
    } finally {
      await screen.close();
    }
  }
});

// What a goal says that is shown nowhere: its lines, and pairs of
// following lines (a goal may only reorder its start's), that are in no
// exercise's task or start nor any scene the page ships, and are long
// enough to tell something; each as itself and as a JSON string holds it.
function distinctiveParts(name) {
  const exercises = fs.readdirSync(path.join(root, "exercises"));
  const known = [...exercises.flatMap((other) => [read(other, "start.lua"), read(other, "task.md")]),
    ...fs.readdirSync(path.join(root, "scenes")).map((f) => fs.readFileSync(path.join(root, "scenes", f), "utf8"))];
  const lines = read(name, "goal.lua").split("\n").map((line) => line.trim()).filter((line) => line !== "");
  const parts = [...lines, ...lines.slice(1).map((line, i) => `${lines[i]}\n${line}`)];
  return parts.filter((part) => part.length > 12 && !known.some((text) => text.includes(part)))
    .flatMap((part) => [part, JSON.stringify(part).slice(1, -1)]);
}

function servedFiles(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? servedFiles(path.join(dir, entry.name)) : [path.join(dir, entry.name)]);
}

test("no line of any goal is in what the page serves, nor in its memory with the exercise open", async () => {
  const names = fs.readdirSync(path.join(root, "exercises"));
  const goals = names.map((name) => ({ name, lines: distinctiveParts(name) }));
  assert.ok(goals.every(({ lines }) => lines.length > 0));
  const files = servedFiles(webDir).map((file) => ({ file, bytes: fs.readFileSync(file) }));
  assert.ok(files.some(({ file }) => file.endsWith("12_animation.json")));
  for (const { name, lines } of goals)
    for (const line of lines)
      for (const { file, bytes } of files) assert.ok(!bytes.includes(line), `${name}'s "${line}" is in ${file}`);
  for (const { name, lines } of goals) {
    const screen = await openExercise(name);
    try {
      await verdict(screen);
      const found = await screen.page.evaluate((wanted) => {
        const memory = new TextDecoder("latin1").decode(Module.HEAPU8);
        return wanted.filter((line) => memory.includes(line));
      }, lines);
      assert.deepEqual(found, [], name);
    } finally {
      await screen.close();
    }
  }
});
