// The playground around the screen: the script editor, running the script
// (Run, Ctrl+Enter, Auto-run), the examples menu, keeping the text in the
// browser and in links, adding textures, and the pixel history's links back
// to the script's lines.
"use strict";

const ScriptName = "scene.lua";
const StorageKey = "pixelpipe.script";
const AutoRunPause = 300;   // ms after the last edit
const DefaultExample = "c.lua";

const scriptMessage = document.getElementById("scriptMessage");
const examplesMenu = document.getElementById("examples");
const autoRun = document.getElementById("autorun");
let editor = null;
let loadedText = null;    // the text last loaded from a file
let autoRunTimer = 0;

// ---- running ------------------------------------------------------------

// The browser may refuse storage (private windows, a full quota): then the
// text is simply not kept. A text is kept before it runs and marked as
// having run to its end once its run has returned, so a text whose run
// never came back (a tab ended while it ran) is not run again by itself.
const RanKey = StorageKey + ".ran";

function keep(text, aboutToRun = true) {
  if (window.pixelpipeExercise?.keepText(text)) return;
  try {
    localStorage.setItem(RanKey, aboutToRun ? "no" : "yes");
    localStorage.setItem(StorageKey, text);
  } catch {
    // nothing kept
  }
}

function keptRan() {
  if (window.pixelpipeExercise?.active()) return;
  try {
    localStorage.setItem(RanKey, "yes");
  } catch {
    // nothing kept
  }
}

function kept() {
  try {
    return { text: localStorage.getItem(StorageKey), ran: localStorage.getItem(RanKey) === "yes" };
  } catch {
    return { text: null, ran: false };
  }
}

// The editor's text goes to the program as its scene script and is drawn
// as `s` draws it, as a student edits the file and presses `s` in the
// window. A file or an address gives its bytes as they are, so that one that
// is not text is judged as the command line judges it; the editor shows what
// of them reads as text.
// `how` is RunAs's: the editor's own runs print no line of their own.
function runScript(bytes = null, how = RunAs.editor) {
  clearTimeout(autoRunTimer);
  if (!playground.ready()) return;
  const text = editor.text();
  keep(text);
  editor.markError(0);
  say("");
  playground.runText(bytes ?? text, (failure) => {
    pixelpipePage.lastFailure = failure;
    window.pixelpipeExercise?.ran(text);
    if (!failure) return;
    say(failure.message, "error");
    editor.markError(failure.line);
  }, how);
  keptRan();
}

// The line under the editor: a script's failure, or a note.
function say(text, kind = "note") {
  scriptMessage.textContent = text;
  scriptMessage.className = kind;
}

function edited() {
  clearTimeout(autoRunTimer);
  showLoadedExample();
  if (autoRun.checked) autoRunTimer = setTimeout(() => runScript(), AutoRunPause);
}

// ---- examples, files and links ------------------------------------------

// The editor's text is unsaved unless it is an example's or the file's last
// loaded, unchanged.
function unsaved() {
  if (window.pixelpipeExercise?.active()) return false;   // kept as the exercise's progress
  const text = editor.text();
  return text !== loadedText && exampleNamed(text) === "";
}

// The example whose text `text` is, or "".
let examples = [];   // [{ name, text }]
function exampleNamed(text) {
  return examples.find((example) => example.text === text)?.name ?? "";
}

// The menu names the example in the editor, unchanged; else it offers them.
function showLoadedExample() {
  examplesMenu.value = exampleNamed(editor.text());
}

function loadText(text, bytes = null) {
  if (unsaved() && !confirm("Replace the script in the editor? Its changes are not saved anywhere else.")) return;
  loadedText = text;
  editor.setText(text);
  runScript(bytes);
}

const asText = (bytes) => new TextDecoder().decode(bytes);

function fillExamplesMenu() {
  examples = playground.exampleNames().map((name) => ({ name, text: playground.exampleText(name) }));
  examplesMenu.replaceChildren(new Option("choose…", ""), ...examples.map(({ name }) => new Option(name, name)));
}

examplesMenu.addEventListener("change", () => {
  const name = examplesMenu.value;
  showLoadedExample();
  if (name) loadText(playground.exampleText(name));
});

document.getElementById("openScript").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  if (/\.json$/i.test(file.name)) {
    await pixelpipeExercise.openFile(file);
    return;
  }
  // Past the longest script the program takes, one byte more says enough.
  const bytes = new Uint8Array(await file.slice(0, playground.scriptTextLimit() + 1).arrayBuffer());
  loadText(asText(bytes), bytes);
});

// base64url of the deflate-raw compressed text (or bytes), and back.
async function squeeze(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
  let binary = "";
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

// A few bytes of link can inflate to gigabytes: reading stops past `limit`
// bytes, by default the longest script the program takes.
async function unsqueeze(code) {
  return new TextDecoder("utf-8", { fatal: true }).decode(await unsqueezeBytes(code, playground.scriptTextLimit()));
}

async function unsqueezeBytes(code, limit) {
  if (!/^[A-Za-z0-9_-]*$/.test(code)) throw new Error("not base64url");
  const binary = atob(code.replace(/-/g, "+").replace(/_/g, "/"));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const reader = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate-raw")).getReader();
  const chunks = [];
  let length = 0;
  for (let read = await reader.read(); !read.done; read = await reader.read()) {
    length += read.value.length;
    if (length > limit) {
      reader.cancel();
      throw new Error("too long");
    }
    chunks.push(read.value);
  }
  return new Uint8Array(await new Blob(chunks).arrayBuffer());
}

document.getElementById("copyLink").addEventListener("click", async () => {
  const link = new URL(location.href);
  link.searchParams.delete("scene");
  const view = window.pixelpipeViewLink?.current();
  const textures = await linkedTextures();
  link.hash = "scene=" + (await squeeze(editor.text())) + textures.entries.map((entry) => "&tex=" + entry).join("") +
    (view ? "&" + view : "");
  history.replaceState(null, "", link);
  const leftOut = textures.leftOut.length === 0 ? "" : `; it carries none of the textures it uses, ${
    textures.leftOut.join(", ")}, as together they pass ${LinkTextureLimit / 1024} KB: its recipient adds them`;
  try {
    await navigator.clipboard.writeText(link.href);
    say(`The link to this script and its view is in the address bar and on the clipboard${leftOut}.`);
  } catch {
    say(`The link to this script and its view is in the address bar${leftOut}.`);
  }
});

// The bytes a URL-encoded parameter value stands for ('+' is a space).
function percentDecoded(value) {
  const bytes = [];
  const plain = new TextEncoder();
  for (let i = 0; i < value.length; i++) {
    const hex = value.slice(i + 1, i + 3);
    if (value[i] === "%" && /^[0-9A-Fa-f]{2}$/.test(hex)) {
      bytes.push(parseInt(hex, 16));
      i += 2;
    } else {
      bytes.push(...plain.encode(value[i] === "+" ? " " : value[i]));
    }
  }
  return Uint8Array.from(bytes);
}

// The text the page starts with, and whether to draw it at once: an
// exercise's (exercise.js) if the address names one; else a #scene=
// link or ?scene= (the plain text, URL-encoded) is drawn, as the program
// started with a scene shows it; so is the text kept in the browser from
// the last visit, if its run there came back, and the default example.
// Started as the window starts, the default example only fills the editor,
// and the screen starts as the program does. A link that does not decode is
// named in the output.
async function startText() {
  const exerciseText = await window.pixelpipeExercise?.startText();
  if (exerciseText != null) return { text: exerciseText, draw: true };
  const hash = new URLSearchParams(location.hash.slice(1)).get("scene");
  if (hash !== null) {
    try {
      const text = await unsqueeze(hash);
      await addLinkedTextures();
      return { text, draw: true };
    } catch {
      playground.say("the link's #scene= does not decode to a script; the page starts with the default example");
      return { text: playground.exampleText(DefaultExample), draw: !pixelpipePage.windowMode };
    }
  }
  const query = location.search.match(/[?&]scene=([^&]*)/);
  if (query) {
    const bytes = percentDecoded(query[1]);
    return { text: asText(bytes), bytes, draw: true };
  }
  const keptText = kept();
  if (keptText.text !== null && !keptText.ran)
    playground.say("the script kept from the last visit did not finish its run; it is in the editor, not drawn: press Run to draw it");
  if (keptText.text !== null) return { text: keptText.text, draw: keptText.ran };
  return { text: playground.exampleText(DefaultExample), draw: !pixelpipePage.windowMode };
}

// ---- textures -----------------------------------------------------------

// A PNG is decoded by the browser and handed on as the PPM the program
// reads; a PPM goes as it is, so the program's reader judges it. A picture
// larger than the reader takes goes as its header alone, which the reader
// refuses with its own line.
async function textureFile(file) {
  if (!/\.png$/i.test(file.name)) return new Uint8Array(await file.arrayBuffer());
  const image = await createImageBitmap(file, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
  const side = playground.maxImageSide();
  if (image.width > side || image.height > side) return new TextEncoder().encode(`P6\n${image.width} ${image.height}\n255\n`);
  const canvas = new OffscreenCanvas(image.width, image.height);
  const context = canvas.getContext("2d");
  context.drawImage(image, 0, 0);
  const rgba = context.getImageData(0, 0, image.width, image.height).data;
  const header = new TextEncoder().encode(`P6\n${image.width} ${image.height}\n255\n`);
  const ppm = new Uint8Array(header.length + image.width * image.height * 3);
  ppm.set(header);
  for (let i = 0, o = header.length; i < rgba.length; i += 4) {
    ppm[o++] = rgba[i];
    ppm[o++] = rgba[i + 1];
    ppm[o++] = rgba[i + 2];
  }
  return ppm;
}

// A plain name myBindTexture takes (no '/', no '..', not too long): the
// file's own, as .ppm.
function textureName(fileName) {
  const base = fileName.replace(/\.(png|ppm)$/i, "").replace(/[^A-Za-z0-9_.-]/g, "_").replace(/\.{2,}/g, ".")
    .replace(/^\./, "_").slice(0, 60);
  return base + ".ppm";
}

document.getElementById("addTexture").addEventListener("change", async (event) => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  const name = textureName(file.name);
  let bytes;
  try {
    bytes = await textureFile(file);
  } catch {
    playground.say(`Unable to open file for texture '${name}': ${file.name} is not an image the browser can decode.`);
    return;
  }
  if (!playground.addTexture(name, bytes)) {
    playground.say(`a texture called '${name}' is read already; give the file another name`);
    return;
  }
  addedTextures.set(name, bytes);
  say(`texture added: myBindTexture("${name}")`);
  runScript();
});

// ---- textures in links ----------------------------------------------------

// A link carries the added textures the script bound in its last display,
// each as "&tex=NAME:CODE" (CODE as the script's), when their codes
// together take at most LinkTextureLimit characters; past it the link
// carries none and the copy names them. Opening such a link adds them
// before the script runs; a link whose textures are malformed, too large or
// badly named adds none and says so in one line.
const LinkTextureLimit = 64 * 1024;
const addedTextures = new Map();   // name -> the bytes given to the program

function boundTextures() {
  return Module.UTF8ToString(Module._pageBoundTextures()).split("\n").filter((name) => name !== "");
}

async function linkedTextures() {
  const names = boundTextures().filter((name) => addedTextures.has(name));
  const entries = [];
  for (const name of names) entries.push(`${name}:${await squeeze(addedTextures.get(name))}`);
  const length = entries.reduce((sum, entry) => sum + entry.length, 0);
  return length <= LinkTextureLimit ? { entries, leftOut: [] } : { entries: [], leftOut: names };
}

// The largest PPM the reader takes, header and all.
const largestTexture = () => 64 + 3 * playground.maxImageSide() ** 2;

async function linkTexture(entry) {
  const [, name, code] = entry.match(/^([^:]{1,80}):([A-Za-z0-9_-]+)$/) ?? [];
  if (!name || textureName(name) !== name) throw new Error(`'${entry.slice(0, 40)}' is no texture's name and code`);
  try {
    return { name, bytes: await unsqueezeBytes(code, largestTexture()) };
  } catch {
    throw new Error(`texture '${name}' does not decode`);
  }
}

async function addLinkedTextures() {
  const entries = new URLSearchParams(location.hash.slice(1)).getAll("tex");
  if (entries.length === 0) return;
  try {
    if (entries.reduce((sum, entry) => sum + entry.length, 0) > LinkTextureLimit)
      throw new Error(`its textures pass ${LinkTextureLimit / 1024} KB`);
    const textures = [];
    for (const entry of entries) textures.push(await linkTexture(entry));
    if (new Set(textures.map(({ name }) => name)).size !== textures.length) throw new Error("it names a texture twice");
    for (const { name, bytes } of textures) {
      if (playground.addTexture(name, bytes)) addedTextures.set(name, bytes);
    }
  } catch (problem) {
    playground.say(`the link's textures are refused: ${problem.message}; the script runs without them`);
  }
}

// ---- the pixel history's links ------------------------------------------

// A script line named in the output (`scene.lua:12`) is a link to it. A
// click's history comes with its JSON and the layout of its text
// (playground.historyComing) just before its lines: the lines of one event
// form a group whose hover marks the script lines the event names (its
// block's myBegin, its corners' myVertex), and where the text shows those
// numbers they are links. Nothing of this reads the history's words.
const SourcePattern = new RegExp(`\\b${ScriptName.replace(".", "\\.")}:(\\d+)`, "g");
let printed = null;   // the history being printed: { events, eventLines, lines, line, group }

playground.historyComing = (json, layout) => {
  printed = { events: json.events, eventLines: layout.event_lines, lines: layout.lines, line: 0, group: null };
};

function linkTo(text, line) {
  const link = document.createElement("a");
  link.textContent = text;
  link.dataset.line = line;
  return link;
}

// `text` as a line with links at the given [start, end, script line]
// places, in order.
function lineWithLinks(text, places) {
  const line = document.createElement("span");
  let at = 0;
  for (const [start, end, to] of places) {
    line.append(text.slice(at, start), linkTo(text.slice(start, end), to));
    at = end;
  }
  line.append(text.slice(at) + "\n");
  return line;
}

const sourcePlaces = (text) => [...text.matchAll(SourcePattern)].map((m) => [m.index, m.index + m[0].length, m[1]]);

// Where `text` ends with the whole numbers `numbers`, in order, as its last
// numbers: their places; else none.
function trailingPlaces(text, numbers) {
  const found = [...text.matchAll(/[\d.]+/g)].slice(-numbers.length);
  if (found.length === 0 || found.length !== numbers.length || found.some((m, i) => m[0] !== String(numbers[i])))
    return [];
  const last = found[found.length - 1];
  if (text.slice(last.index + last[0].length).trim() !== "") return [];
  return found.map((m) => [m.index, m.index + m[0].length, m[0]]);
}

// The script lines event `e` of the history JSON names.
const eventLines = (e) => (e.source?.line ? [e.source.line, ...e.lines] : []);

// A line of the history being printed, in its event's group.
function historyLine(text) {
  const at = printed.line++;
  const k = printed.eventLines.findIndex((first, i) => at >= first && at < printed.eventLines[i + 1]);
  const e = k >= 0 ? printed.events[k] : null;
  const block = e?.source?.line;
  const places = block && at === printed.eventLines[k]
    ? sourcePlaces(text).filter(([, , to]) => Number(to) === block) : e ? trailingPlaces(text, e.lines ?? []) : [];
  const line = lineWithLinks(text, places);
  if (at === printed.eventLines[k]) {
    printed.group = document.createElement("span");
    printed.group.className = "event";
    printed.group.scriptLines = eventLines(e);
  }
  const group = e ? printed.group : null;
  if (printed.line >= printed.lines) printed = null;
  return { line, group };
}

function outputLine(text) {
  const { line, group } = printed ? historyLine(text) : { line: lineWithLinks(text, sourcePlaces(text)), group: null };
  window.pixelpipeConcepts?.annotate(line, text);
  if (!group) return line;
  group.append(line);
  return group;
}

const outputPane = document.getElementById("console");
outputPane.addEventListener("click", (event) => {
  const link = event.target.closest("a[data-line]");
  if (link) editor.goToLine(Number(link.dataset.line));
});
outputPane.addEventListener("mouseover", (event) => {
  const group = event.target.closest(".event");
  if (group) editor.markHistory(group.scriptLines);
});

// ---- start --------------------------------------------------------------

document.getElementById("run").addEventListener("click", () => runScript());
for (const button of document.querySelectorAll("button[data-picks]")) {
  button.addEventListener("click", () => document.getElementById(button.dataset.picks).click());
}
autoRun.addEventListener("change", edited);

playground.formatLine = outputLine;
playground.loadText = loadText;
playground.runEditor = () => runScript();
playground.runFromKey = () => runScript(null, RunAs.key);
playground.onReady(async () => {
  fillExamplesMenu();
  const { text, bytes, draw } = await startText();
  editor = pixelpipeEditor.createEditor(document.getElementById("editor"), {
    text,
    onChange: edited,
    onRun: () => runScript(),
  });
  showLoadedExample();
  if (!pixelpipePage.windowMode) editor.focus();
  if (draw) runScript(bytes, RunAs.start);
  await window.pixelpipeViewLink?.apply();
  pixelpipePage.started = true;
});
// Past 'q' the editor's text would go nowhere: it is kept, for Restart, and
// the editor takes no more.
pixelpipePage.onEnd(() => {
  if (!editor) return;
  keep(editor.text(), false);   // no run is under way
  editor.setEditable(false);
});
