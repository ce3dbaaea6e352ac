// Splits a source text into its lines.
#include "sourceLines.h"

#include <algorithm>
#include <cstring>

std::vector<std::string_view> splitSourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Reserved exactly: a vector that grows holds its old and its new storage at once, which
    // for a large file is more memory than the file itself.
    lines.reserve(std::size_t(std::count(text.begin(), text.end(), '\n')) + 1);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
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
