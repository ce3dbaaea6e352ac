// SPDX-License-Identifier: MIT
// Comment lines of the "/*" block.
#include "convert/commentLine.h"

#include <cstring>

void appendCommentLine(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out += "**";
    out.append(text);
    // Left to right: the blank put in never makes a new "*/".
    for (std::size_t p = out.find("*/", start); p != std::string::npos; p = out.find("*/", p + 3))
        out.insert(p + 1, 1, ' ');
}

bool commentLineIsPlain(std::string_view text) {
    if (text.empty())
        return true;
    // Most comments hold no "/" at all: one vectorised search settles them.
    for (const char* slash = static_cast<const char*>(std::memchr(text.data(), '/', text.size()));
         slash; slash = static_cast<const char*>(std::memchr(
                    slash + 1, '/', text.size() - std::size_t(slash + 1 - text.data())))) {
        if (slash == text.data() || slash[-1] == '*')
            return false;
    }
    return true;
}

std::string commentLine(std::string_view text) {
    std::string line;
    appendCommentLine(line, text);
    return line;
}
