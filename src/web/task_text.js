// An exercise's task as the page shows it, from its Markdown: headings,
// paragraphs, lists, code blocks between ``` lines and `code` within a
// line. Everything else is text: the task is built of text nodes only, so
// no markup in it reaches the page as markup.
"use strict";

window.pixelpipeTaskText = (() => {
  function element(tag, parent) {
    const made = document.createElement(tag);
    parent.append(made);
    return made;
  }

  // `code` spans between pairs of backticks; a backtick without a pair
  // stays as it is.
  function inline(parent, text) {
    const parts = text.split("`");
    parts.forEach((part, i) => {
      if (i % 2 === 1 && i < parts.length - 1) element("code", parent).textContent = part;
      else parent.append((i % 2 === 1 ? "`" : "") + part);
    });
  }

  const Fence = /^\s*```/;
  const Heading = /^(#{1,6})\s+(.*?)\s*#*\s*$/;
  const Item = /^\s*(?:([-*+])|\d{1,9}[.)])\s+(.*)$/;

  // A fragment of the task's elements; the task's "# Title" is a level-2
  // heading under the page's own.
  function render(markdown) {
    const out = document.createDocumentFragment();
    let paragraph = null, list = null, code = null;
    for (const line of markdown.replace(/\r\n?/g, "\n").split("\n")) {
      if (code) {
        if (Fence.test(line)) code = null;
        else code.textContent += line + "\n";
        continue;
      }
      const heading = line.match(Heading), item = line.match(Item);
      if (Fence.test(line)) {
        paragraph = list = null;
        code = element("code", element("pre", out));
      } else if (heading) {
        paragraph = list = null;
        inline(element("h" + Math.min(6, heading[1].length + 1), out), heading[2]);
      } else if (item) {
        paragraph = null;
        const tag = item[1] ? "UL" : "OL";
        if (!list || list.tagName !== tag) list = element(tag, out);
        inline(element("li", list), item[2]);
      } else if (line.trim() === "") {
        paragraph = list = null;
      } else if (list && /^\s/.test(line)) {
        list.lastChild.append(" ");
        inline(list.lastChild, line.trim());
      } else {
        list = null;
        if (paragraph) paragraph.append(" ");
        else paragraph = element("p", out);
        inline(paragraph, line.trim());
      }
    }
    return out;
  }

  return { render };
})();
