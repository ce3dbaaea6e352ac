// SPDX-License-Identifier: MIT
// Comment text and label-only lines.
#include "source/lineFields.h"

namespace {

// Column 6 holds the continuation mark; a line shorter than that has none.
constexpr std::size_t continuationColumn = 6;

} // namespace

std::string_view commentBody(std::string_view line) {
    if (line.size() < 2)
        return {};
    return line.substr(line[1] == ' ' ? 2 : 1);
}

bool isShortLabelLine(std::string_view line) {
    if (line.size() >= continuationColumn)
        return false;
    bool digit = false;
    for (char c : line) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c != ' ')
            return false;
    }
    return digit;
}
