// Exercises in the page. One is opened from the built-in set
// (?exercise=NAME, packed at build time into exercises/NAME.json), from a
// pack file (Open… of a .json) or from a link (#exercise=, the pack
// compressed as #scene= links are). The page then shows the task above the
// editor, starts from the exercise's start script (or the student's last
// text for it), and sets the screen up as the checker does (the window and
// keys of check.lua). Every run of the editor's script is checked by the
// checker's own comparison, compiled into the program: the verdict in the
// checker's words, the differing pixels outlined on the screen, the goal's
// or the difference picture on demand, and at a click on a marked pixel
// the goal's verdict there after your pixel's history. Each exercise's
// progress (solved once, the last text) is kept in the browser.
//
// A pack is data: `enter` turns it into all the page shows and compares.
"use strict";

window.pixelpipeExercise = (() => {
  const LinkLimit = 1 << 20;    // characters of a #exercise= code
  const PackLimit = 64 << 20;   // bytes of a pack, as a file or inflated from a link
  const Reveals = ["picture", "pixels", "blocks"];
  const KindMarks = ["#f0f", "#0ff", "#ff0"];   // missing, extra, colour: the checker's colours
  const PackHelp = "make one with pixelpipe-check --pack EXERCISE -o FILE.json";

  const panel = document.getElementById("exercise");
  const taskPane = document.getElementById("task");
  const verdictLine = document.getElementById("exerciseVerdict");
  const progressMark = document.getElementById("exerciseProgress");
  const views = document.getElementById("exerciseViews");
  const frameNote = document.getElementById("exerciseFrame");
  const picture = document.getElementById("exercisePicture");

  let open = null;   // { pack, text (the pack's JSON), window: [w, h] }
  let progress = { solved: false, text: null };
  let differing = new Map();   // frame -> Map("x,y" -> kind)
  let checked = false;         // since the exercise opened
  let view = "yours";

  // ---- the pack -----------------------------------------------------------

  const isWhole = (n, low = 0) => Number.isInteger(n) && n >= low;
  const isText = (s) => typeof s === "string";

  // The pack in `text`, checked field by field; a problem throws the line
  // that names it.
  function readPack(text, from) {
    let pack;
    try {
      pack = JSON.parse(text);
    } catch {
      throw new Error(`${from} is not JSON, so not an exercise pack; ${PackHelp}`);
    }
    const wrong = (what) => new Error(`${from} is not an exercise pack: ${what}; ${PackHelp}`);
    if (!pack || typeof pack !== "object") throw wrong("it is not an object");
    if (!isText(pack.exercise) || !/^[A-Za-z0-9_.-]{1,100}$/.test(pack.exercise))
      throw wrong('its "exercise" is not a name of letters, digits, "_", "." and "-"');
    for (const field of ["title", "task", "start"]) if (!isText(pack[field])) throw wrong(`its "${field}" is not text`);
    const { settings, grid } = pack;
    if (!settings || typeof settings !== "object") throw wrong('it has no "settings"');
    const size = isText(settings.window) ? settings.window.match(/^(\d{1,5})x(\d{1,5})$/) : null;
    const side = Module._pageMaxSide();
    if (!size || [size[1], size[2]].some((n) => Number(n) < 1 || Number(n) > side))
      throw wrong(`its window is not WIDTHxHEIGHT with sides 1 ... ${side}, as the page's window takes`);
    if (!isText(settings.keys) || !/^[\x20-\x7e]*$/.test(settings.keys)) throw wrong("its keys are not text");
    if (!Reveals.includes(settings.reveal)) throw wrong(`its reveal is not one of ${Reveals.join(", ")}`);
    const frames = settings.frames;
    if (!Array.isArray(frames) || frames.length === 0 || !frames.every((f, i) => isWhole(f, 1) && (i === 0 || f > frames[i - 1])))
      throw wrong("its frames are not frame numbers in ascending order");
    if (!isGrid(grid)) throw wrong('its "grid" is not columns, rows, pixelSize and grid');
    checkGoal(pack, frames, wrong, "");
    if (pack.stage !== undefined) checkScenes(pack, wrong);
    return { pack, window: [Number(size[1]), Number(size[2])] };
  }

  const isGrid = (grid) =>
    grid && [grid.columns, grid.rows, grid.pixelSize].every((n) => isWhole(n, 1)) && typeof grid.grid === "boolean";

  // The goal's pictures of `drawn` (the pack, or a test scene, `of` its
  // name in messages): one for each of `frames`, each filling its grid.
  function checkGoal(drawn, frames, wrong, of) {
    const { grid, goal } = drawn;
    if (!isWhole(drawn.framesDrawn, frames[frames.length - 1])) throw wrong(`its "framesDrawn"${of} is not the goal's frames`);
    if (!Array.isArray(goal) || goal.length !== frames.length || !goal.every((g, i) => g && g.frame === frames[i]))
      throw wrong(`its "goal"${of} does not hold one picture for each compared frame`);
    for (const g of goal) {
      if (!isText(g.pixels) || g.pixels.length !== grid.columns * grid.rows * 6 || !/^(?:[0-9a-f]{6}|-{6})*$/.test(g.pixels))
        throw wrong(`the pixels of goal frame ${g.frame}${of} are not six hex digits or "------" for each of its grid's`);
      const verdicts = g.verdicts ?? {};
      if (typeof verdicts !== "object" || !Object.values(verdicts).every(isText))
        throw wrong(`the verdicts of goal frame ${g.frame}${of} are not text`);
    }
  }

  // A stage exercise's test scenes: each a script or a built-in scene's
  // letter, its keys, and the goal's pictures over it.
  function checkScenes(pack, wrong) {
    if (!isText(pack.stage)) throw wrong('its "stage" is not a stage\'s name');
    if (!Array.isArray(pack.scenes) || pack.scenes.length === 0) throw wrong('its "scenes" is not a list of test scenes');
    for (const scene of pack.scenes) {
      if (!scene || !isText(scene.name)) throw wrong("a test scene of it has no name");
      const of = ` of its scene ${scene.name.slice(0, 60)}`;
      const drawn = (isText(scene.script) && scene.letter === null) ||
        (scene.script === null && isText(scene.letter) && /^[a-h]$/.test(scene.letter));
      if (!drawn) throw wrong(`the scene ${scene.name.slice(0, 60)} is neither a script nor a built-in scene's letter`);
      if (!isText(scene.keys) || !/^[\x20-\x7e]*$/.test(scene.keys)) throw wrong(`the keys${of} are not text`);
      if (!isGrid(scene.grid)) throw wrong(`the "grid"${of} is not columns, rows, pixelSize and grid`);
      const frames = Array.isArray(scene.goal) ? scene.goal.map((g) => g?.frame) : [];
      if (frames.length === 0 || !frames.every((f, i) => isWhole(f, 1) && (i === 0 || f > frames[i - 1])))
        throw wrong(`the goal${of} is not pictures of frames in ascending order`);
      checkGoal(scene, frames, wrong, of);
    }
  }

  // `text` into the program's memory as bytes for `use(at, length)`.
  function withBytes(text, use) {
    const bytes = new TextEncoder().encode(text);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    try {
      return use(at, bytes.length);
    } finally {
      Module._free(at);
    }
  }

  // The program's shell set up as the pack's exercise, and its goal frames.
  function setUp({ pack, window: [width, height] }, from) {
    const { settings, grid } = pack;
    const opened = Module.ccall("pageExerciseOpen", "number",
      ["number", "number", "string", "number", "number", "number", "number", "number", "number"],
      [width, height, settings.keys, pack.framesDrawn, Reveals.indexOf(settings.reveal), grid.columns, grid.rows,
        grid.pixelSize, grid.grid ? 1 : 0]);
    const wrong = (what) => new Error(`${from} is not an exercise pack: ${what}; ${PackHelp}`);
    if (opened < 0) throw wrong(`its keys "${settings.keys}" hold one that shows a scene, steps or quits`);
    if (opened === 0) throw wrong("its grid is not the one its window and keys give");
    const giveFrames = (goal, of) => {
      for (const g of goal) {
        if (!withBytes(g.pixels, (at, length) => Module._pageExerciseFrame(g.frame, at, length)))
          throw wrong(`the pixels of goal frame ${g.frame}${of} do not fill its grid`);
      }
    };
    giveFrames(pack.goal, "");
    if (pack.stage === undefined) return;
    if (!Module.ccall("pageExerciseStage", "number", ["string"], [pack.stage]))
      throw wrong(`its stage "${pack.stage.slice(0, 20)}" is none of the pipeline's`);
    for (const scene of pack.scenes) {
      const added = withBytes(scene.script ?? "", (at, length) => Module.ccall("pageExerciseScene", "number",
        ["string", "number", "number", "number", "string", "number", "number"],
        [scene.name, at, length, scene.letter ? scene.letter.charCodeAt(0) : 0, scene.keys, scene.framesDrawn,
          Reveals.indexOf(settings.reveal)]));
      if (added < 0) throw wrong(`the keys of its scene ${scene.name} hold one that shows a scene, steps or quits`);
      giveFrames(scene.goal, ` of its scene ${scene.name}`);
    }
  }

  // The test scene the pictures and marks show (a stage exercise's; else
  // the pack itself): its goal, grid and name.
  function shownScene() {
    if (open.pack.stage === undefined) return { goal: open.pack.goal, grid: open.pack.grid, name: "" };
    return open.pack.scenes[Module._pageExerciseShownScene()];
  }
  const comparedFrames = () => shownScene().goal.map((g) => g.frame);

  // ---- progress ------------------------------------------------------------

  const progressKey = (name) => `pixelpipe.exercise.${name}`;

  function keptProgress(name) {
    let stored = null;
    try {
      stored = localStorage.getItem(progressKey(name));
    } catch {
      // storage refused: nothing kept
    }
    const none = { solved: false, text: null };
    if (stored === null) return none;
    try {
      const kept = JSON.parse(stored);
      if (typeof kept.solved === "boolean" && isText(kept.text)) return kept;
    } catch {
      // told below
    }
    playground.say(`the progress kept for exercise ${name} is not readable and is ignored; it starts from its start script`);
    return none;
  }

  function keepProgress() {
    try {
      localStorage.setItem(progressKey(open.pack.exercise), JSON.stringify(progress));
    } catch {
      // nothing kept
    }
  }

  function showProgress() {
    progressMark.textContent = progress.solved ? "✓ solved before" : "";
  }

  // ---- opening --------------------------------------------------------------

  // The page turned to the exercise of `read` (readPack's): its text to
  // start the editor with.
  function enter(read, packText, from) {
    setUp(read, from);
    open = { pack: read.pack, text: packText, window: read.window };
    progress = keptProgress(open.pack.exercise);
    differing = new Map();
    checked = false;
    taskPane.replaceChildren(pixelpipeTaskText.render(open.pack.task));
    verdictLine.textContent = "";
    verdictLine.className = "";
    showProgress();
    panel.hidden = views.hidden = false;
    document.title = `${open.pack.title} · pixelpipe`;
    picture.width = read.window[0];
    picture.height = read.window[1];
    chooseView("yours");
    return progress.text ?? open.pack.start;
  }

  let builtInNames = null;
  async function builtInExercises() {
    builtInNames ??= (await fetch("exercises/index.json")).json();
    return builtInNames;
  }

  async function builtIn(name) {
    const names = await builtInExercises();
    if (!names.includes(name)) {
      const shown = name.replace(/[^\x20-\x7e]/g, "?").slice(0, 60);
      throw new Error(`there is no built-in exercise '${shown}'; the built-in ones are ${names.join(", ")}`);
    }
    const text = await (await fetch(`exercises/${name}.json`)).text();
    return { text, from: `the built-in exercise ${name}` };
  }

  async function linked(code) {
    if (code.length > LinkLimit)
      throw new Error(`the link's #exercise= is too long (${code.length} characters; at most ${LinkLimit})`);
    try {
      return { text: new TextDecoder("utf-8", { fatal: true }).decode(await unsqueezeBytes(code, PackLimit)),
        from: "the link's #exercise=" };
    } catch (problem) {
      const why = problem.message === "too long" ? `it inflates past ${PackLimit >> 20} MB` : "it is not a compressed pack";
      throw new Error(`the link's #exercise= does not decode: ${why}; ask for a new link`);
    }
  }

  // The exercise the address names, if any: the text for the editor, or
  // null for the page without an exercise (a problem is one line in the
  // output, and the page starts as without one).
  async function startText() {
    const code = new URLSearchParams(location.hash.slice(1)).get("exercise");
    const name = params.get("exercise");
    if (code === null && name === null) return null;
    try {
      const { text, from } = code !== null ? await linked(code) : await builtIn(name);
      return enter(readPack(text, from), text, from);
    } catch (problem) {
      playground.say(problem.message);
      return null;
    }
  }

  // Open… of a .json file: the exercise of the pack in it.
  async function openFile(file) {
    if (file.size > PackLimit) {
      playground.say(`${file.name} is larger than an exercise pack may be (${PackLimit >> 20} MB)`);
      return;
    }
    try {
      const text = await file.text();
      const from = file.name;
      playground.loadText(enter(readPack(text, from), text, from));
    } catch (problem) {
      playground.say(problem.message);
    }
  }

  // ---- checking ---------------------------------------------------------------

  function readDiffering() {
    differing = new Map();
    const at = Module._pageExercisePixels() >> 2;
    const count = Module.HEAP32[at];
    const pixels = Module.HEAP32.subarray(at + 1, at + 1 + 4 * count);
    for (let i = 0; i < pixels.length; i += 4) {
      const [frame, x, y, kind] = pixels.subarray(i, i + 4);
      if (!differing.has(frame)) differing.set(frame, new Map());
      differing.get(frame).set(`${x},${y}`, kind);
    }
  }

  // Checks `text`, the editor's, and tells the verdict.
  function check(text) {
    const line = Module.UTF8ToString(withBytes(text, (at, length) => Module._pageExerciseCheck(at, length)));
    readDiffering();
    checked = true;
    const solved = line === "solved";
    verdictLine.textContent = line;
    verdictLine.className = solved ? "solved" : "differs";
    progress = { solved: progress.solved || solved, text };
    keepProgress();
    showProgress();
    followScreen(true);
  }

  // ---- the screen ---------------------------------------------------------------

  // The compared frame the views show: the page's frame if compared, else
  // the first that differs, else the last compared.
  function shownFrame() {
    const onPage = Module._pageFrameShown();
    const frames = comparedFrames();
    if (frames.includes(onPage)) return onPage;
    return frames.find((f) => differing.has(f)) ?? frames[frames.length - 1];
  }

  function chooseView(name) {
    view = name;
    for (const input of views.querySelectorAll("input")) input.checked = input.value === name;
    followScreen(true);
  }

  // The differing pixels of the frame on the page, outlined in their
  // kind's colour, while the screen has the exercise's grid.
  function markDiffering() {
    const timeline = pixelpipeTimeline.current;
    const { grid } = shownScene();
    const pixels = differing.get(Module._pageFrameShown());
    const sameGrid = timeline && timeline.grid[0] === grid.columns && timeline.grid[1] === grid.rows;
    if (!pixels || !sameGrid || view === "difference") {
      pixelpipeMarks.set("differing", null);
      return;
    }
    pixelpipeMarks.set("differing", (context) => {
      context.lineWidth = Math.max(1, Math.min(3, grid.pixelSize / 6));
      for (const [key, kind] of pixels) {
        const [x, y] = key.split(",").map(Number);
        const square = pixelpipeMarks.square(x, y, timeline.grid, grid.pixelSize);
        context.strokeStyle = KindMarks[kind];
        context.strokeRect(square.left + 1, square.top + 1, square.size - 2, square.size - 2);
      }
    });
  }

  let pictureShown = null;   // "view frame" of the picture on its canvas

  function showPicture() {
    picture.hidden = view === "yours";
    if (view === "yours") {
      frameNote.textContent = "";
      pictureShown = null;
      return;
    }
    const frame = shownFrame();
    const scene = shownScene();
    const frameText = comparedFrames().length > 1 || frame !== 1 || scene.framesDrawn > 1 ? `frame ${frame}` : "";
    const note = [scene.name, frameText].filter((part) => part).join(" ");
    frameNote.textContent = view === "difference" && !checked ? "check first: nothing is compared yet" : note;
    const key = `${view} ${scene.name} ${frame} ${checked}`;
    if (key === pictureShown) return;
    pictureShown = key;
    const at = Module._pageExercisePicture(view === "goal" ? 0 : 1, frame);
    const [width, height] = open.window;
    const rgba = new Uint8ClampedArray(Module.HEAPU8.buffer, at, width * height * 4).slice();
    picture.getContext("2d").putImageData(new ImageData(rgba, width, height), 0, 0);
  }

  function followScreen(changed = false) {
    if (!open) return;
    if (changed) pictureShown = null;
    showPicture();
    markDiffering();
  }

  // A click on the screen prints your pixel's history; at a pixel marked
  // as differing the goal's verdict there follows, as reveal allows.
  let clickWaiting = false;

  function tellGoalAtClick() {
    clickWaiting = false;
    if (open.pack.settings.reveal === "picture") return;
    const at = Module._pageClickedPixel() >> 2;
    const [on, x, y] = Module.HEAP32.subarray(at, at + 3);
    const frame = Module._pageFrameShown();
    if (!on || !differing.get(frame)?.has(`${x},${y}`)) return;
    const verdicts = shownScene().goal.find((g) => g.frame === frame)?.verdicts ?? {};
    playground.say(`goal: ${verdicts[`${x},${y}`] ?? "the goal's blocks do not reach this pixel"}`);
  }

  // The menu of the built-in exercises opens the one chosen as its name
  // does, ?exercise=NAME; it names the one the address names.
  const menu = document.getElementById("exerciseMenu");
  async function fillMenu() {
    const names = await builtInExercises();
    menu.append(...names.map((name) => new Option(name, name)));
    menu.value = names.includes(params.get("exercise")) ? params.get("exercise") : "";
  }
  menu.addEventListener("change", () => {
    if (!menu.value) return;
    const address = new URL(location.href);
    address.hash = "";
    address.searchParams.delete("scene");
    address.searchParams.set("exercise", menu.value);
    location.assign(address);
  });

  // ---- wiring ---------------------------------------------------------------------

  for (const input of views.querySelectorAll("input")) input.addEventListener("change", () => chooseView(input.value));
  // Before the page's own handler passes the click on.
  document.addEventListener("mousedown", (event) => {
    if (open && event.button === 0 && event.target.closest("#frame")) clickWaiting = true;
  }, true);
  pixelpipePage.onChange(() => {
    if (!open) return;
    if (clickWaiting) tellGoalAtClick();
    followScreen();
  });
  // An animation plays between the page's changes.
  let frameFollowed = 0;
  (function eachBrowserFrame() {
    if (open && playground.ready() && Module._pageFrameShown() !== frameFollowed) {
      frameFollowed = Module._pageFrameShown();
      followScreen();
    }
    requestAnimationFrame(eachBrowserFrame);
  })();
  document.getElementById("check").addEventListener("click", () => playground.runEditor());
  document.getElementById("exerciseLink").addEventListener("click", async () => {
    const link = new URL(location.href);
    link.searchParams.delete("exercise");
    link.searchParams.delete("scene");
    link.hash = "exercise=" + (await squeeze(open.text));
    history.replaceState(null, "", link);
    try {
      await navigator.clipboard.writeText(link.href);
      playground.say("The link to this exercise is in the address bar and on the clipboard.");
    } catch {
      playground.say("The link to this exercise is in the address bar.");
    }
  });

  playground.onReady(fillMenu);

  return {
    startText,
    openFile,
    // Whether an exercise is open; its runs are checked and its text kept
    // as its progress, not as the playground's script.
    active: () => open !== null,
    // After a run of the editor's `text`, once the program's call is over.
    ran(text) {
      if (open) queueMicrotask(() => check(text));
    },
    keepText(text) {
      if (!open) return false;
      progress = { ...progress, text };
      keepProgress();
      return true;
    },
  };
})();
