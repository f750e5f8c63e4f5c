// The script editor of the page: CodeMirror with Lua highlighting, line
// numbers, undo, bracket matching and Tab indenting, plus the marks the page
// puts on lines: the line of a script error, and the lines a pixel's history
// points at. Bundled into editor.js at build time (bundle.mjs).
import { minimalSetup } from "codemirror";
import { indentWithTab } from "@codemirror/commands";
import { bracketMatching, indentOnInput, StreamLanguage } from "@codemirror/language";
import { lua } from "@codemirror/legacy-modes/mode/lua";
import { Compartment, EditorSelection, EditorState, Prec, StateEffect, StateField } from "@codemirror/state";
import { Decoration, EditorView, highlightActiveLine, highlightActiveLineGutter, keymap, lineNumbers }
  from "@codemirror/view";

// A set of whole-line marks of one CSS class, replaced as a whole by its effect.
function lineMarks(className) {
  const set = StateEffect.define();
  const field = StateField.define({
    create: () => Decoration.none,
    update(marks, transaction) {
      for (const effect of transaction.effects) if (effect.is(set)) return effect.value;
      return transaction.docChanged ? marks.map(transaction.changes) : marks;
    },
    provide: (f) => EditorView.decorations.from(f),
  });
  const mark = Decoration.line({ class: className });
  // The effect that marks `lines` (numbers from 1; those past the end are skipped).
  function effect(doc, lines) {
    const starts = [...new Set(lines)].filter((n) => n >= 1 && n <= doc.lines).sort((a, b) => a - b)
      .map((n) => mark.range(doc.line(n).from));
    return set.of(Decoration.set(starts));
  }
  return { field, effect };
}

const errorMarks = lineMarks("cm-scriptError");
const historyMarks = lineMarks("cm-historyLine");

const theme = EditorView.theme({
  "&": { height: "100%", fontSize: "13px", backgroundColor: "#fff" },
  ".cm-scroller": { fontFamily: "monospace" },
  ".cm-scriptError": { backgroundColor: "#fdd" },
  ".cm-historyLine": { backgroundColor: "#ffeaa0" },
});

// An editor in `parent` holding `text`. onChange() follows every edit;
// onRun() is Ctrl+Enter (Cmd+Enter on a Mac).
export function createEditor(parent, { text, onChange, onRun }) {
  const editable = new Compartment();
  const view = new EditorView({
    parent,
    doc: text,
    extensions: [
      Prec.highest(keymap.of([{ key: "Mod-Enter", run: () => { onRun(); return true; } }])),
      // No completion pop-ups and no closing brackets typed for the student:
      // every key typed is the character it shows.
      minimalSetup,
      lineNumbers(),
      highlightActiveLineGutter(),
      highlightActiveLine(),
      bracketMatching(),
      indentOnInput(),
      keymap.of([indentWithTab]),
      StreamLanguage.define(lua),
      errorMarks.field,
      historyMarks.field,
      theme,
      editable.of([]),
      EditorView.lineWrapping,
      EditorView.updateListener.of((update) => {
        if (update.docChanged) onChange();
      }),
    ],
  });
  const mark = (marks, lines) => view.dispatch({ effects: marks.effect(view.state.doc, lines) });
  return {
    view,
    text: () => view.state.doc.toString(),
    setText(newText) {
      view.dispatch({ changes: { from: 0, to: view.state.doc.length, insert: newText } });
    },
    markError: (line) => mark(errorMarks, line ? [line] : []),
    markHistory: (lines) => mark(historyMarks, lines),
    // Puts the cursor at the start of `line`, shows it and highlights it.
    goToLine(line) {
      const doc = view.state.doc;
      if (line < 1 || line > doc.lines) return;
      const at = doc.line(line).from;
      view.dispatch({
        selection: EditorSelection.cursor(at),
        effects: [EditorView.scrollIntoView(at, { y: "center" }), historyMarks.effect(doc, [line])],
      });
      view.focus();
    },
    cursorLine: () => view.state.doc.lineAt(view.state.selection.main.head).number,
    focus: () => view.focus(),
    // An editor that is not editable takes no text.
    setEditable(on) {
      const off = [EditorState.readOnly.of(true), EditorView.editable.of(false)];
      view.dispatch({ effects: editable.reconfigure(on ? [] : off) });
    },
  };
}
