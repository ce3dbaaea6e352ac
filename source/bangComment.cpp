// SPDX-License-Identifier: MIT
// Comments written after "!". A constant is followed only within one line: a line begins
// outside any constant, as fixed-form lines almost always do.
#include "source/bangComment.h"

#include "source/quotes.h"
#include "source/textOps.h"

#include <cstring>

namespace {

// Column 6 holds the continuation mark, whatever character stands there.
constexpr std::size_t continuationColumnIndex = 5;

} // namespace

std::size_t bangCommentLineMark(std::string_view line) {
    // Most lines hold no "!" at all: one vectorised search settles them.
    if (line.empty() || !std::memchr(line.data(), '!', line.size()))
        return noBangComment;
    std::size_t i = 0;
    while (i < line.size() && isWhiteSpace(line[i]))
        ++i;
    if (i < line.size() && line[i] == '!' && i != continuationColumnIndex)
        return i;
    return noBangComment;
}

std::size_t bangCommentStart(std::string_view text) {
    // Most statements hold no "!" at all: one vectorised search settles them.
    if (text.empty() || !std::memchr(text.data(), '!', text.size()))
        return noBangComment;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (isQuote(c)) {
            i = closingQuote(text, i);
            if (i == std::string_view::npos)
                return noBangComment;
        } else if (c == '!') {
            return i;
        }
    }
    return noBangComment;
}
