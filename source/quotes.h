// SPDX-License-Identifier: MIT
// Character constants as the scanners pass over them: opened and closed by the same apostrophe
// or double quotation mark, with no escapes inside.
#pragma once

#include <cstddef>
#include <string_view>

inline bool isQuote(char c) {
    return c == '\'' || c == '"';
}

// Index of the quote that closes the constant opened at open; npos when it never closes.
inline std::size_t closingQuote(std::string_view text, std::size_t open) {
    return text.find(text[open], open + 1);
}
