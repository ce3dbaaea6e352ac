// SPDX-License-Identifier: MIT
// Comment lines of the "/*" block.
#include "emit/commentLine.h"

void appendCommentLine(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out += "**";
    out.append(text);
    // Left to right: the blank put in never makes a new "*/".
    for (std::size_t p = out.find("*/", start); p != std::string::npos; p = out.find("*/", p + 3))
        out.insert(p + 1, 1, ' ');
}

std::string commentLine(std::string_view text) {
    std::string line;
    appendCommentLine(line, text);
    return line;
}
