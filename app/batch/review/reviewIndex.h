// SPDX-License-Identifier: MIT
// The index page of a review: a summary of the run, the files that failed with their reason,
// then one row per converted file, most lines left to finish first.
#pragma once

#include "app/batch/review/htmlStream.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ReviewIndexEntry {
    std::string path;   // the input as given or found
    std::string page;   // its page under files/ ("sub/a.f.html"); empty when it has none
    std::string reason; // why the file failed; empty when it converted
    std::int64_t sourceLines = 0;
    std::int64_t outputLines = 0;
    std::int64_t keptLines = 0; // output lines kept as "//"
    std::int64_t repairs = 0;   // blocks closed where the source does not close them
};

struct ReviewRun {
    std::vector<std::pair<std::string, std::string>> settings; // key and value, in order
    std::string date;
};

// Lines left to finish: the lines kept as "//" and one per repair.
std::int64_t leftToFinish(const ReviewIndexEntry& entry);

// Writes the index; entries come in input order and are listed failed first, then by lines
// left to finish (most first, input order among equals). False when out failed to write.
bool writeReviewIndex(const ReviewRun& run, const std::vector<ReviewIndexEntry>& entries,
                      HtmlStream& out);
