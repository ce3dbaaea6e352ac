// SPDX-License-Identifier: MIT
// The rows of a file's review page: each statement's source lines beside the output lines it
// produced, both columns complete and each in its own order.
#pragma once

#include "emit/lineOrigins.h"

#include <cstdint>
#include <vector>

struct ReviewRow {
    // Source lines of one statement, 1-based and inclusive; 0 and 0 when the row holds only
    // output lines of earlier statements written here (pending declarations) or lines of no
    // source line at the start (FileHeader lines).
    std::int64_t firstSource = 0;
    std::int64_t lastSource = 0;
    // Output lines, 1-based and inclusive; 0 and 0 when the statement wrote nothing in place.
    std::int64_t firstOutput = 0;
    std::int64_t lastOutput = 0;
    // The first output line that the statement produced in a later row; 0 for none.
    std::int64_t writtenLater = 0;
};

// Lines of no source line go with the row before them; a line of an earlier statement starts
// (or continues) a row without source lines, at the place where it is written.
std::vector<ReviewRow> alignReviewRows(const LineOrigins& origins);
