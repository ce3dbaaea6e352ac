// SPDX-License-Identifier: MIT
// The constant parts of the review pages. No fonts, images or scripts from anywhere else.
#include "app/batch/review/reviewStyle.h"

namespace {

// These bytes are both written to every page and compared with the start of an index to recognise
// an earlier review. Changing any of them makes folders that already hold a review count as
// NotAReview. Nothing that differs between pages may stand here, which is why it ends right where
// the title begins.
constexpr std::string_view headStart = "<!DOCTYPE html>\n"
                                       "<html lang=\"en\">\n"
                                       "<head>\n"
                                       "<meta charset=\"ISO-8859-1\">\n"
                                       "<meta name=\"generator\" content=\"f77cxx-batch review\">\n"
                                       "<title>";

// The class names are those written by writeReviewIndex and writeReviewPage, and have to change
// with them. The code cells keep white space as it is, so a plain line feed between two numbered
// lines shows as a line break. Line numbers cannot be selected, which keeps them out of copied
// code.
constexpr std::string_view styleSheet = R"css(/* f77cxx-batch review */
body { font-family: sans-serif; margin: 1.5em; color: #1b1b1b; background: #fff; }
h1 { font-size: 1.4em; word-break: break-all; }
h2 { font-size: 1.1em; margin: 0.8em 0 0.3em; }
a { color: #0b57a4; }
code, table.code td, table.settings td { font-family: monospace; }
p.nav { margin: 0 0 0.5em; }
p.summary { color: #333; }
table { border-collapse: collapse; }
th { text-align: left; background: #eef1f5; padding: 0.3em 0.6em; border-bottom: 1px solid #c8ced6; }
table.files td, table.failed td, table.settings td { padding: 0.2em 0.6em; border-bottom: 1px solid #eceff3; }
table.files td.n { text-align: right; font-variant-numeric: tabular-nums; }
table.files th[tabindex] { cursor: pointer; }
table.failed td.reason { color: #8a1c1c; }
table.settings td { white-space: pre; }
span.bar { display: inline-block; width: 8em; height: 0.7em; background: #e6e9ee; vertical-align: middle; margin-right: 0.4em; }
span.bar span { display: block; height: 100%; background: #d9822b; }
div.todo { border: 1px solid #e3c27a; background: #fff9ec; padding: 0.2em 1em 0.6em; margin: 0.8em 0; }
div.todo p.links a { margin-right: 0.5em; }
table.code { width: 100%; table-layout: fixed; font-size: 0.9em; }
table.code th:first-child { width: 3.5em; }
table.code td { vertical-align: top; border-bottom: 1px solid #eceff3; padding: 0.1em 0.4em; white-space: pre; tab-size: 6; -moz-tab-size: 6; overflow-x: auto; }
table.code td:first-child { color: #8a5a00; font-size: 0.85em; overflow: hidden; }
td i { font-style: normal; color: #8b95a1; display: inline-block; min-width: 4.5ch; padding-right: 1ch; text-align: right; user-select: none; }
td i.k { color: #8a5a00; font-weight: bold; }
tr.kept td { background: #fff6e0; }
tr.fixed td { background: #fdeaea; }
tr.kept.fixed td { background: #fbe3d2; }
tr:target td, td :target { outline: 2px solid #0b57a4; }
span.note { color: #5f6b78; font-family: sans-serif; font-size: 0.9em; font-style: italic; }
)css";

// Runs as soon as it is read, so it must come after the table it looks up. The direction is turned
// before each sort, so starting at -1 makes the first click ascending and the second descending.
// Cells that read as numbers compare by value, so 9 comes before 10; others compare as lower-case
// text. Appending a row that is already in the table moves it, so no row is doubled.
constexpr std::string_view sortScript = R"js(<script>
(function () {
  var table = document.getElementById("files");
  if (!table || !table.tHead) return;
  var body = table.tBodies[0];
  var heads = table.tHead.rows[0].cells;
  function key(row, i) {
    var cell = row.cells[i];
    var value = cell.getAttribute("data-v");
    if (value === null) value = cell.textContent;
    var number = Number(value);
    return value !== "" && !isNaN(number) ? number : value.toLowerCase();
  }
  Array.prototype.forEach.call(heads, function (head, i) {
    var direction = -1;
    head.tabIndex = 0;
    head.title = "Sort by this column";
    function sort() {
      direction = -direction;
      var rows = Array.prototype.slice.call(body.rows);
      rows.sort(function (a, b) {
        var x = key(a, i), y = key(b, i);
        return direction * (x < y ? -1 : x > y ? 1 : 0);
      });
      rows.forEach(function (row) { body.appendChild(row); });
    }
    head.addEventListener("click", sort);
    head.addEventListener("keydown", function (e) { if (e.key === "Enter") sort(); });
  });
})();
</script>
)js";

} // namespace

// Has to be the first thing written to a page, because the check for an earlier review compares
// from the first byte of the file.
void writeReviewHeadStart(HtmlStream& out) {
    out.raw(headStart);
}

// The view is onto a constant and stays valid for the whole run. Its size also sets how many bytes
// the check reads.
std::string_view reviewHeadStart() {
    return headStart;
}

// Bare CSS without a style element, as it becomes a file of its own that the pages link to.
std::string_view reviewStyleSheet() {
    return styleSheet;
}

// Comes with its script tags, unlike the stylesheet, because it is placed directly in the index
// page.
std::string_view reviewSortScript() {
    return sortScript;
}
