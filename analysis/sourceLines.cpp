// Splits a source text into its lines.
#include "sourceLines.h"

#include <cstring>

std::vector<std::string_view> splitSourceLines(std::string_view text) {
    std::vector<std::string_view> lines;
    // Fixed-form lines are rarely shorter than this; one reservation usually serves the file.
    constexpr std::size_t typicalLineLength = 32;
    lines.reserve(text.size() / typicalLineLength + 1);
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
