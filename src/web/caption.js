// The line above the screen that says what it shows: the editor's script
// or a built-in scene (a scene key shows the built-in scene and leaves the
// editor's text alone: it may be unsaved work, and the example of the same
// letter differs from the built-in scene in its start-up colour), whether
// the picture is the last good one of a script that now fails, and on a
// blank screen how to draw.
"use strict";

window.pixelpipeCaption = (() => {
  const caption = document.getElementById("caption");
  const frame = document.getElementById("frame");
  const ScriptScene = "s", StartupScene = "i";

  function text(scene, blocks, failure) {
    const where = failure ? ` (line ${failure.line || "?"})` : "";
    if (scene === ScriptScene) {
      if (failure) return `The editor's script, as last drawn without error: its text now fails${where}.`;
      if (blocks === 0) return "The editor's script draws nothing yet: put myVertex calls between myBegin and myEnd.";
      return "The editor's script.";
    }
    if (scene === StartupScene) {
      return "Nothing drawn yet: type a scene script in the editor (it is drawn as you type), " +
        "or click here and press a … h for a built-in scene.";
    }
    const failed = failure ? ` The editor's script fails${where}.` : "";
    return `Built-in scene ${scene} (the Example ${scene}.lua is its script; s on the screen shows the editor's).` +
      failed;
  }

  function changed() {
    const scene = String.fromCharCode(Module._pageScene());
    const blocks = pixelpipeTimeline.current ? pixelpipeTimeline.current.blocks.length : 0;
    caption.textContent = text(scene, blocks, pixelpipePage.lastFailure);
    caption.className = blocks === 0 ? "blank" : "";
    frame.classList.toggle("lastGood", scene === ScriptScene && !!pixelpipePage.lastFailure);
  }

  pixelpipePage.onChange(changed);
  return { changed };
})();
