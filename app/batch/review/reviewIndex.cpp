// SPDX-License-Identifier: MIT
// Writes the index page. The entries are small (counts and names), so they are sorted whole;
// the rows are written as they are made.
#include "app/batch/review/reviewIndex.h"

#include "app/batch/review/reviewStyle.h"

#include <algorithm>

namespace {

// Only a count of exactly 1 takes the singular, so zero reads "0 files converted".
void plural(HtmlStream& out, std::int64_t count, const char* singular, const char* many) {
    out.number(count).raw(" ").raw(count == 1 ? singular : many);
}

void summaryRow(HtmlStream& out, const char* label, std::int64_t value) {
    out.raw("<tr><th>").raw(label).raw("</th><td>").number(value).raw("</td></tr>\n");
}

void numberCell(HtmlStream& out, std::int64_t value) {
    out.raw("<td class=\"n\">").number(value).raw("</td>");
}

// Tenths of a percent, rounded up so that any line left shows.
std::int64_t shareInTenths(const ReviewIndexEntry& entry) {
    const std::int64_t left = leftToFinish(entry);
    // With nothing left the function ends here, so left, and with it the divisor below, is at
    // least 1.
    if (left <= 0)
        return 0;
    // Repairs are counted on top of output lines, so left can exceed outputLines. Taking the
    // larger as the total keeps the share within 100%.
    const std::int64_t total = std::max(entry.outputLines, left);
    // Adding total - 1 before dividing rounds up: 1 line left of 3000 gives 3999 / 3000 = 1, shown
    // as 0.1%, where plain division would show 0.0%.
    return std::min<std::int64_t>(1000, (left * 1000 + total - 1) / total);
}

// Expects a value that is not negative, as shareInTenths gives: 125 is written "12.5" and 1000 is
// written "100.0".
void tenths(HtmlStream& out, std::int64_t value) {
    out.number(value / 10).raw(".").number(value % 10);
}

} // namespace

std::int64_t leftToFinish(const ReviewIndexEntry& entry) {
    return entry.keptLines + entry.repairs;
}

bool writeReviewIndex(const ReviewRun& run, const std::vector<ReviewIndexEntry>& entries,
                      HtmlStream& out) {
    // Both lists hold positions in entries, so the entries are neither copied nor moved when the
    // converted ones are sorted.
    std::vector<std::size_t> failed;
    std::vector<std::size_t> converted;
    // An entry serves as the sum, so that leftToFinish applies the same rule to the total as to a
    // single file.
    ReviewIndexEntry total;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ReviewIndexEntry& entry = entries[i];
        (entry.reason.empty() ? converted : failed).push_back(i);
        // A failed file adds nothing to the totals, even if some of its counts are set.
        if (!entry.reason.empty())
            continue;
        total.sourceLines += entry.sourceLines;
        total.outputLines += entry.outputLines;
        total.keptLines += entry.keptLines;
        total.repairs += entry.repairs;
    }
    // Must be the stable sort, as equal counts are common and have to keep input order. Files with
    // 0, 5 and 5 lines left are listed second, third, first.
    std::stable_sort(converted.begin(), converted.end(), [&](std::size_t a, std::size_t b) {
        return leftToFinish(entries[a]) > leftToFinish(entries[b]);
    });

    // The head stops inside the open title element, so the next text written has to be the title
    // and its closing tag.
    writeReviewHeadStart(out);
    out.raw("f77cxx review</title>\n<link rel=\"stylesheet\" href=\"").raw(reviewStyleName);
    out.raw("\">\n</head>\n<body class=\"index\">\n<h1>f77cxx review</h1>\n<p class=\"summary\">");
    plural(out, std::int64_t(converted.size()), "file converted", "files converted");
    out.raw(", ").number(std::int64_t(failed.size())).raw(" failed; ");
    out.number(leftToFinish(total)).raw(" lines left to finish.</p>\n");
    out.raw("<table class=\"settings\">\n");
    summaryRow(out, "Files converted", std::int64_t(converted.size()));
    summaryRow(out, "Files failed", std::int64_t(failed.size()));
    summaryRow(out, "Input lines", total.sourceLines);
    summaryRow(out, "Output lines", total.outputLines);
    summaryRow(out, "Lines kept as //", total.keptLines);
    summaryRow(out, "Repaired blocks", total.repairs);
    // A value may span several lines, as the file and program headers do; the stylesheet keeps the
    // line breaks in these cells.
    for (const auto& [key, value] : run.settings) {
        out.raw("<tr><th>").text(key).raw("</th><td>").text(value).raw("</td></tr>\n");
    }
    out.raw("<tr><th>Date</th><td>").text(run.date).raw("</td></tr>\n</table>\n");

    if (!failed.empty()) {
        out.raw("<h2>Failed</h2>\n<table class=\"failed\">\n<thead><tr><th>File</th>"
                "<th>Reason</th></tr></thead>\n<tbody>\n");
        for (std::size_t i : failed) {
            out.raw("<tr><td>").name(entries[i].path).raw("</td><td class=\"reason\">");
            out.name(entries[i].reason).raw("</td></tr>\n");
        }
        out.raw("</tbody>\n</table>\n");
    }

    // The sort script finds the table by the id "files" and needs its header row, so the table is
    // written even when no file was converted.
    out.raw("<h2>Files</h2>\n<table class=\"files\" id=\"files\">\n<thead><tr><th>File</th>"
            "<th>Input lines</th><th>Output lines</th><th>Kept as //</th><th>Repairs</th>"
            "<th>Left to finish</th></tr></thead>\n<tbody>\n");
    for (std::size_t i : converted) {
        const ReviewIndexEntry& entry = entries[i];
        out.raw("<tr><td>");
        if (!entry.page.empty()) {
            // entry.page is relative to files/, while the index stands one level above, hence the
            // prefix.
            out.raw("<a href=\"files/").href(entry.page).raw("\">").name(entry.path).raw("</a>");
        } else {
            out.name(entry.path);
        }
        out.raw("</td>");
        numberCell(out, entry.sourceLines);
        numberCell(out, entry.outputLines);
        numberCell(out, entry.keptLines);
        numberCell(out, entry.repairs);
        const std::int64_t share = shareInTenths(entry);
        // The script sorts by data-v where a cell has one, so this column is ordered by the number
        // of lines and not by the share the bar shows.
        out.raw("<td class=\"n\" data-v=\"").number(leftToFinish(entry)).raw("\">");
        out.raw("<span class=\"bar\" title=\"");
        // The share is written twice, as the tooltip and as the width of the bar: 5 lines left of
        // 40 give 125 tenths, so both read 12.5%.
        tenths(out, share);
        out.raw("% of the output lines\"><span style=\"width:");
        tenths(out, share);
        out.raw("%\"></span></span>").number(leftToFinish(entry)).raw("</td></tr>\n");
    }
    out.raw("</tbody>\n</table>\n").raw(reviewSortScript()).raw("</body>\n</html>\n");
    // The single writes above are not checked; the result of finish is what reports a failure to
    // the caller.
    return out.finish();
}
