// SPDX-License-Identifier: MIT
// Writes a file's review page. Only the rows (one per statement) are held; source lines are read
// from the input held for the conversion and output lines are streamed as the rows reach them.
#include "app/batch/review/reviewPage.h"

#include "app/batch/review/reviewAlignment.h"
#include "app/batch/review/reviewStyle.h"

#include <algorithm>

namespace {

// The values are bits, because a row can be both kept and repaired and then holds 3.
enum RowMark : unsigned char { NoMark = 0, KeptMark = 1, RepairMark = 2 };

// Gives one mark per row at the same index. Both walks move forward only, which relies on
// keptLines being ascending and on rows standing in order.
std::vector<unsigned char> rowMarks(const std::vector<ReviewRow>& rows, const LineOrigins& origins,
                                    const std::vector<ReviewRepair>& repairs) {
    std::vector<unsigned char> marks(rows.size(), NoMark);
    std::size_t kept = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ReviewRow& row = rows[r];
        if (row.firstOutput == 0)
            continue;
        while (kept < origins.keptLines.size() && origins.keptLines[kept] < row.firstOutput)
            ++kept;
        if (kept < origins.keptLines.size() && origins.keptLines[kept] <= row.lastOutput)
            marks[r] |= KeptMark;
    }
    // Rows with source lines stand in source order, so one walk finds the row of each close.
    std::vector<std::int64_t> closes;
    // A sorted copy is used, so the walk works for repairs in any order while the list on the page
    // keeps the order given. Two repairs closed on the same line mark the same row.
    closes.reserve(repairs.size());
    for (const ReviewRepair& repair : repairs)
        closes.push_back(repair.closedAt);
    std::sort(closes.begin(), closes.end());
    std::size_t close = 0;
    for (std::size_t r = 0; r < rows.size() && close < closes.size(); ++r) {
        const ReviewRow& row = rows[r];
        if (row.firstSource == 0)
            continue;
        while (close < closes.size() && closes[close] < row.firstSource)
            ++close;
        if (close < closes.size() && closes[close] <= row.lastSource)
            marks[r] |= RepairMark;
    }
    return marks;
}

// The target is the column letter and the line number, such as "#f12", and must match the id that
// numberedLine writes. The letter is 'f' for source lines and 'c' for output lines.
void lineLink(HtmlStream& out, char column, std::int64_t line) {
    out.raw("<a href=\"#").raw(std::string_view(&column, 1)).number(line).raw("\">");
    out.number(line).raw("</a>");
}

// Where a row is: its first source line, or its first output line for a row without source.
void rowLink(HtmlStream& out, const ReviewRow& row) {
    if (row.firstSource != 0)
        lineLink(out, 'f', row.firstSource);
    else
        lineLink(out, 'c', row.firstOutput);
}

// Writes nothing when there is neither a kept row nor a repair, so such a page has no empty box.
void writeTodo(HtmlStream& out, const std::vector<ReviewRow>& rows,
               const std::vector<unsigned char>& marks, const std::vector<ReviewRepair>& repairs) {
    const bool anyKept = std::any_of(marks.begin(), marks.end(),
                                     [](unsigned char mark) { return (mark & KeptMark) != 0; });
    if (!anyKept && repairs.empty())
        return;
    out.raw("<div class=\"todo\">\n");
    if (anyKept) {
        out.raw("<h2>Statements kept as <code>//</code></h2>\n<p class=\"links\">");
        bool first = true;
        // Goes by row and not by kept line: a statement whose three output lines were all kept
        // gets one link, although the summary counts three.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if ((marks[r] & KeptMark) == 0)
                continue;
            out.raw(first ? "line " : ", ");
            first = false;
            rowLink(out, rows[r]);
        }
        out.raw("</p>\n");
    }
    if (!repairs.empty()) {
        out.raw("<h2>Repaired blocks</h2>\n<ul class=\"repairs\">\n");
        for (const ReviewRepair& repair : repairs) {
            out.raw("<li>").text(repair.block).raw(" block opened at line ");
            lineLink(out, 'f', repair.openedAt);
            out.raw(", closed by ").text(repair.cause).raw(" at line ");
            lineLink(out, 'f', repair.closedAt);
            out.raw("</li>\n");
        }
        out.raw("</ul>\n");
    }
    out.raw("</div>\n");
}

// The markup of every line, so kept short: the id needs no quotes.
enum class LineMark { Plain, Kept };

void numberedLine(HtmlStream& out, char column, std::int64_t line, LineMark mark) {
    // decimal is handed this buffer for its digits, so it has to live until the number has been
    // written both as id and as text. 24 characters hold any 64-bit value with its sign.
    char digits[24];
    const std::string_view number = decimal(line, digits);
    out.raw(mark == LineMark::Kept ? "<i class=k id=" : "<i id=").raw(std::string_view(&column, 1));
    out.raw(number).raw(">").raw(number).raw("</i>");
}

} // namespace

// Follows the same rule as leftToFinish for the index: 3 kept lines and 2 repairs make 5. The two
// must change together, or page and index would disagree.
std::int64_t linesLeftToFinish(const LineOrigins& origins, std::size_t repairs) {
    return std::int64_t(origins.keptLines.size()) + std::int64_t(repairs);
}

// Makes one pass over the rows with positions in the kept lines, the runs and the output that only
// move forward. That is what allows the output to be read once, without holding it.
bool writeReviewPage(const ReviewFile& file, ReviewOutputLines& output, HtmlStream& out) {
    const LineOrigins& origins = file.origins;
    const std::vector<ReviewRow> rows = alignReviewRows(origins);
    const std::vector<unsigned char> marks = rowMarks(rows, origins, file.repairs);

    writeReviewHeadStart(out);
    out.name(file.path).raw(" - f77cxx review</title>\n");
    out.raw("<link rel=\"stylesheet\" href=\"").raw(file.rootHref).raw(reviewStyleName);
    out.raw("\">\n</head>\n<body class=\"file\">\n<p class=\"nav\"><a href=\"");
    out.raw(file.rootHref).raw("index.html\">All files</a></p>\n<h1>").name(file.path);
    out.raw("</h1>\n<p class=\"summary\">").number(std::int64_t(file.sourceLines.size()));
    out.raw(" source lines, ").number(origins.outputLines).raw(" output lines, ");
    out.number(std::int64_t(origins.keptLines.size()));
    out.raw(" kept as <code>//</code>, ").number(std::int64_t(file.repairs.size()));
    out.raw(file.repairs.size() == 1 ? " repaired block.</p>\n" : " repaired blocks.</p>\n");
    writeTodo(out, rows, marks, file.repairs);

    out.raw("<table class=\"code\">\n<thead><tr><th></th><th>FORTRAN</th><th>C++</th></tr>"
            "</thead>\n<tbody>\n");
    std::size_t kept = 0;
    std::size_t run = 0;
    std::int64_t nextOutput = 1;
    std::string_view line;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ReviewRow& row = rows[r];
        const unsigned char mark = marks[r];
        // The columns are known by their place (mark, source, output), not by a class.
        out.raw(mark == NoMark       ? "<tr><td>"
                : mark == KeptMark   ? "<tr class=\"kept\"><td>//"
                : mark == RepairMark ? "<tr class=\"fixed\"><td>fix"
                                     : "<tr class=\"kept fixed\"><td>// fix");
        out.raw("</td><td>");
        if (row.firstSource != 0) {
            for (std::int64_t s = row.firstSource; s <= row.lastSource; ++s) {
                if (s != row.firstSource)
                    out.raw("\n");
                numberedLine(out, 'f', s, LineMark::Plain);
                // Source lines count from 1 and the vector from 0. A row reaching past the lines
                // held still shows the number, with no text after it.
                if (std::size_t(s) <= file.sourceLines.size())
                    out.text(file.sourceLines[std::size_t(s - 1)]);
            }
        } else if (row.firstOutput != 0) {
            // Lines written here for earlier statements: where they came from.
            bool any = false;
            // Runs that end before this row are dropped for good, as later rows stand further down
            // the output.
            while (run < origins.runs.size() && origins.lastOutputOf(run) < row.firstOutput)
                ++run;
            // A second index walks the runs touching this row, leaving run in place because the
            // last of them may reach into the next row as well.
            for (std::size_t k = run;
                 k < origins.runs.size() && origins.runs[k].firstOutput <= row.lastOutput; ++k) {
                // Zero means the run has no source line to link to. If that holds for all of them,
                // the note is not opened, and any keeps it from being closed.
                if (origins.runs[k].sourceLine == 0)
                    continue;
                out.raw(any ? ", " : "<span class=\"note\">written here for line ");
                any = true;
                lineLink(out, 'f', origins.runs[k].sourceLine);
            }
            if (any)
                out.raw("</span>");
        }
        out.raw("</td><td>");
        if (row.firstOutput != 0) {
            for (std::int64_t o = row.firstOutput; o <= row.lastOutput; ++o) {
                // Rows cover the output in order; a line the reader lacks shows empty.
                while (nextOutput <= o) {
                    if (!output.next(line))
                        line = {};
                    ++nextOutput;
                }
                // Moves to the first kept line at or after o, so the equality test below is enough
                // to tell whether this line was kept.
                while (kept < origins.keptLines.size() && origins.keptLines[kept] < o)
                    ++kept;
                if (o != row.firstOutput)
                    out.raw("\n");
                const bool isKept = kept < origins.keptLines.size() && origins.keptLines[kept] == o;
                numberedLine(out, 'c', o, isKept ? LineMark::Kept : LineMark::Plain);
                out.text(line);
            }
        }
        if (row.writtenLater != 0) {
            // The line break is needed only below output lines; a cell with nothing but the note
            // would otherwise begin with an empty line.
            out.raw(row.firstOutput != 0 ? "\n" : "");
            out.raw("<span class=\"note\">written at line ");
            lineLink(out, 'c', row.writtenLater);
            out.raw("</span>");
        }
        out.raw("</td></tr>\n");
    }
    out.raw("</tbody>\n</table>\n</body>\n</html>\n");
    return out.finish();
}
