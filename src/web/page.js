// The page around the program: puts its frames on the canvas, its output in
// the console pane and its key table under it, passes keys typed outside the
// editor and left clicks to it, and gives the playground (playground.js) its
// way in: scripts to draw, examples, textures. Page parameters (read by the
// program): size=WIDTHxHEIGHT (the window size), textures=no (start without
// the packed texture files); scene= is the playground's, exercise= the
// exercises' (exercise.js); window starts the
// page as the window program starts (the screen has the keys, the start-up
// grid until a key or Run), not with the editor's script drawn.
"use strict";

const params = new URLSearchParams(location.search);
const canvas = document.getElementById("screen");
const context = canvas.getContext("2d");
const consolePane = document.getElementById("console");
const statusText = document.getElementById("status");
let printInto = consolePane;
let running = false;

// Printed lines reach their pane in one batch once the call that printed
// them has returned: one layout for ten thousand lines, not one each. A
// pane keeps only its last MaxPaneLines lines: a script may print millions
// within its budgets (each off-screen point is a line), and a pane holding
// them all would keep the page from answering for seconds.
const MaxPaneLines = 20000;
const waitingLines = new Map();   // pane -> the texts of its lines not yet shown

function appendLine(pane, text) {
  if (waitingLines.size === 0) queueMicrotask(showWaitingLines);
  if (!waitingLines.has(pane)) waitingLines.set(pane, []);
  waitingLines.get(pane).push(text);
}

function paneLine(pane, text) {
  return pane === consolePane && playground.formatLine ? playground.formatLine(text) : text + "\n";
}

function showWaitingLines() {
  for (const [pane, texts] of waitingLines) {
    const shown = texts.slice(-MaxPaneLines);
    const lines = document.createDocumentFragment();
    if (shown.length < texts.length) {
      lines.append(paneLine(pane, `(${texts.length - shown.length} lines printed before these are not shown: ` +
        `the output keeps the last ${MaxPaneLines})`));
    }
    for (const text of shown) lines.append(paneLine(pane, text));
    // Each line is a node of the pane, or of a group that is one.
    while (pane.firstChild && pane.childNodes.length + lines.childNodes.length > MaxPaneLines) pane.firstChild.remove();
    pane.append(lines);
    pane.scrollTop = pane.scrollHeight;
  }
  waitingLines.clear();
}

// What the playground (playground.js) uses of the program.
const playground = {
  formatLine: null,         // the output pane's line for a printed line
  runFromKey: null,         // what the key 's' does
  ready: () => running,
  whenStarted: [],
  onReady(callback) {
    this.whenStarted.push(callback);
  },
  scriptsRunning: [],       // callbacks of runText, oldest first

  // Draws `script` (a string, or the bytes of a file) as the scene script,
  // `how` (RunAs): as 's' does, as the page's first picture, or as the
  // editor runs it (as 's', without its line); done(failure) follows, with
  // failure null or { message, line }.
  runText(script, done, how = RunAs.key) {
    const bytes = typeof script === "string" ? new TextEncoder().encode(script) : script;
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    this.scriptsRunning.push(done);
    call(Module._pageRunScript, at, bytes.length, how);
    Module._free(at);
  },
  exampleNames: () => Module.FS.readdir(ExampleFolder).filter((name) => name.endsWith(".lua")).sort(),
  exampleText: (name) => Module.FS.readFile(`${ExampleFolder}/${name}`, { encoding: "utf8" }),
  // Puts texture file `name` where myBindTexture finds it and reads it once,
  // as the program reads textures; false if the name is taken.
  addTexture(name, bytes) {
    if (Module.ccall("pageTextureInUse", "number", ["string"], [name])) return false;
    Module.FS.writeFile("/" + name, bytes);
    call(() => Module.ccall("pageCheckTexture", null, ["string"], [name]));
    return true;
  },
  say: (line) => appendLine(consolePane, line),
  scriptTextLimit: () => Module._pageScriptTextLimit(),
  maxImageSide: () => Module._pageMaxImageSide(),
};
const ExampleFolder = "/scenes";
const RunAs = { key: 0, start: 1, editor: 2 };

window.pixelpipePage = {
  started: false,           // set once the playground has given its first script
  windowMode: params.has("window"),
  lastFailure: null,        // of the editor's last run, or null if it drew
  listeners: [],
  // `callback()` follows every change of what the screen shows.
  onChange(callback) {
    this.listeners.push(callback);
  },
  changed() {
    for (const callback of this.listeners) callback();
  },
  endListeners: [],
  // `callback()` follows the program's end.
  onEnd(callback) {
    this.endListeners.push(callback);
  },
  show(pixels, width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    const clamped = new Uint8ClampedArray(pixels.buffer, pixels.byteOffset, pixels.length);
    context.putImageData(new ImageData(clamped, width, height), 0, 0);
  },
  // A failure line reads "NAME:LINE: message".
  scriptsRan: 0,             // scripts drawn or failed since the page opened
  scriptRan(failure) {
    this.scriptsRan++;
    const done = playground.scriptsRunning.shift();
    const line = failure.match(/^[^:]*:(\d+):/);
    if (done) done(failure ? { message: failure, line: line ? Number(line[1]) : 0 } : null);
  },
};

// After 'q' the page offers a restart, which loads the page again with the
// editor's text (kept in the browser) rather than a link's.
const restartButton = document.getElementById("restart");
function programEnded() {
  running = false;
  statusText.textContent = "The program has ended (q); Restart starts it again with the editor's script.";
  restartButton.hidden = false;
  for (const callback of pixelpipePage.endListeners) callback();
}
restartButton.addEventListener("click", () => {
  const address = new URL(location.href);
  if (!window.pixelpipeExercise?.active()) address.hash = "";   // an exercise's link opens it again
  address.searchParams.delete("scene");
  location.replace(address);
});
document.getElementById("clearOutput").addEventListener("click", () => consolePane.replaceChildren());

// Calls into the program. Its exit ('q') comes back as an exception.
function call(entry, ...args) {
  if (!running) return;
  try {
    entry(...args);
  } catch (e) {
    if (!(e && e.name === "ExitStatus")) throw e;
    programEnded();
  }
}

// The frame controls under the screen, shown for an animation: pause or
// play, and a slider that shows any of its frames (and pauses there).
const frameTools = {
  box: document.getElementById("frames"),
  pause: document.getElementById("pause"),
  slider: document.getElementById("frameSlider"),
  number: document.getElementById("frameNumber"),

  follow() {
    const count = Module._pageFrameCount();
    this.box.hidden = count <= 1;
    if (count <= 1) return;
    const shown = Module._pageFrameShown();
    this.slider.max = count;
    this.slider.value = shown;
    this.number.textContent = `frame ${shown} of ${count}`;
    this.pause.textContent = Module._pagePaused() || shown === count ? "Play" : "Pause";
  },
};
frameTools.pause.addEventListener("click", () => {
  call(Module._pagePause, frameTools.pause.textContent === "Pause" ? 1 : 0);
});
frameTools.slider.addEventListener("input", () => call(Module._pageShowFrame, Number(frameTools.slider.value)));

function browserFrame() {
  call(Module._pageFrame);
  if (running) frameTools.follow();
  if (running) requestAnimationFrame(browserFrame);
}

var Module = {
  print: (text) => appendLine(printInto, text),
  printErr: (text) => appendLine(printInto, text),
  onRuntimeInitialized() {
    printInto = document.getElementById("help");
    Module._pageHelp();
    printInto = document.getElementById("step-help");
    Module._pageStepHelp();
    printInto = consolePane;
    running = true;
    statusText.textContent = "";
    const size = params.get("size") || "", textures = params.get("textures") || "";
    call(() => Module.ccall("pageStart", null, ["string", "number", "string", "number"],
      [size, Module.lengthBytesUTF8(size), textures, Module.lengthBytesUTF8(textures)]));
    if (running) requestAnimationFrame(browserFrame);
    if (running) pixelpipePage.changed();
    if (running) for (const callback of playground.whenStarted) callback();
  },
};

// The keys the window passes on as characters; others (arrows, function
// keys, shortcuts) are the browser's.
const NamedKeys = { Enter: 13, Tab: 9, Backspace: 8, Escape: 27, Delete: 127 };

function keyCode(event) {
  if (event.ctrlKey || event.metaKey || event.altKey) return null;
  if (event.key.length === 1) {
    const code = event.key.codePointAt(0);
    return code < 256 ? code : null;
  }
  return NamedKeys[event.key] ?? null;
}

// Keys typed into the editor and the page's controls are theirs.
function forTheProgram(event) {
  return !(event.target instanceof Element && event.target.closest("#editor, input, select, textarea, button"));
}

window.addEventListener("keydown", (event) => {
  const code = keyCode(event);
  if (code === null || !running || !forTheProgram(event)) return;
  if (event.key !== "Tab") event.preventDefault();
  // 's' shows the scene script: the editor's text, as the window's 's'
  // reads the script file afresh.
  if (event.key === "s" && playground.runFromKey) playground.runFromKey();
  else call(Module._pageKey, code);
});

// Clicks on the frame around the canvas fall off the grid, as they would
// beside the window's picture.
document.getElementById("frame").addEventListener("mousedown", (event) => {
  if (event.button !== 0) return;
  const box = canvas.getBoundingClientRect();
  const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
  const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
  canvas.focus();
  call(Module._pageClick, x, y);
});

// As the window starts, the screen has the keys; otherwise the editor has
// them, and the page opens at its top.
if (pixelpipePage.windowMode) canvas.focus({ preventScroll: true });
window.scrollTo(0, 0);
