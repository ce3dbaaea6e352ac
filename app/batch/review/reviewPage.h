// SPDX-License-Identifier: MIT
// The review page of one converted file: the FORTRAN source and the C++ output side by side,
// aligned by statement, with the lines kept as "//" and the repaired blocks listed at the top.
#pragma once

#include "app/batch/review/htmlStream.h"
#include "emit/lineOrigins.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A block that the conversion closed where the source does not close it.
struct ReviewRepair {
    std::int64_t openedAt = 0; // 1-based source line
    std::int64_t closedAt = 0; // 1-based source line of the END, the unit header or the last line
    std::string block;         // "DO", "IF", "unit"
    std::string cause;         // "END", "a new unit", "the end of the file"
};

// The output lines of the conversion, read once in order.
class ReviewOutputLines {
  public:
    virtual ~ReviewOutputLines() = default;
    // The next line without its line feed; false at the end (or when it cannot be read).
    virtual bool next(std::string_view& line) = 0;
};

struct ReviewFile {
    std::string_view path; // the input as given or found
    const std::vector<std::string_view>& sourceLines;
    const LineOrigins& origins;
    const std::vector<ReviewRepair>& repairs;
    std::string_view rootHref; // from the page to the review folder: "../", "../../"
};

// Writes the page; the output lines are streamed from output as the rows need them. False when
// out failed to write.
bool writeReviewPage(const ReviewFile& file, ReviewOutputLines& output, HtmlStream& out);

// The lines of a page's file left to finish by hand: those kept as "//" and one per repair.
std::int64_t linesLeftToFinish(const LineOrigins& origins, std::size_t repairs);
