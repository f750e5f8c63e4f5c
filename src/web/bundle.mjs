// Bundles the page's editor (editor.mjs and the CodeMirror packages it
// imports from node_modules) into one script, so the page loads nothing from
// the network: node bundle.mjs OUTFILE
import { build } from "esbuild";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
await build({
  entryPoints: [path.join(here, "editor.mjs")],
  outfile: process.argv[2],
  bundle: true,
  format: "iife",
  globalName: "pixelpipeEditor",
  minify: true,
  target: "es2020",
  logLevel: "warning",
});
