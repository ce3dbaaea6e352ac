// SPDX-License-Identifier: MIT
// Splits a source text into its lines.
#include "source/sourceLines.h"

#include <cstring>

std::vector<std::string_view> splitSourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Reserved exactly: a vector that grows holds its old and its new storage at once, which
    // for a large file is more memory than the file itself.
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t lineFeeds = 0;
    for (const char* p = begin; p < end; ++lineFeeds) {
        p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        if (!p)
            break;
        ++p;
    }
    lines.reserve(lineFeeds + 1);
    const char* start = begin;
    while (start < end) {
        const char* lineFeed = static_cast<const char*>(std::memchr(start, '\n', end - start));
        if (!lineFeed) {
            lines.emplace_back(start, end - start);
            break;
        }
        const char* lineEnd = (lineFeed > start && lineFeed[-1] == '\r') ? lineFeed - 1 : lineFeed;
        lines.emplace_back(start, lineEnd - start);
        start = lineFeed + 1;
    }
    return lines;
}
