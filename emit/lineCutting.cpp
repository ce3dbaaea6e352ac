// SPDX-License-Identifier: MIT
// The cutting of statement lines longer than MaxLineLength.
#include "convert/passState.h"
#include "emit/lineCut.h"
#include "emit/lineFinishing.h"
#include "emit/passOutput.h"
#include "source/textOps.h"

#include <algorithm>

void writeStatementLine(PassOutput& out, const PassState& state, std::string_view text) {
    const std::int64_t maxLength = state.options.MaxLineLength;
    if (state.writes.noWrap || std::int64_t(text.size()) <= maxLength) {
        out.writeLine(text);
        return;
    }
    // The line is cut as prefix + tail views, so a long line is never copied once per cut.
    const std::string_view continuationIndent = out.indentation(state.indentLevel + 1);
    std::string_view prefix;
    std::string_view tail = text;
    while (std::int64_t(prefix.size() + tail.size()) > maxLength) {
        const std::int64_t length = std::int64_t(prefix.size() + tail.size());
        const std::size_t p = cutPosition(prefix, tail, state.options.MaxLineLength);
        // With no cut, or one inside the indentation, no cut makes the line shorter.
        if (p == noCut || p + 1 < prefix.size())
            break;
        const std::size_t headOfTail = p + 1 - prefix.size();
        const std::string_view rest = trimmedView(tail.substr(std::min(headOfTail, tail.size())));
        if (std::int64_t(continuationIndent.size() + rest.size()) >= length)
            break;
        out.writeLine(prefix, tail.substr(0, headOfTail));
        prefix = continuationIndent;
        tail = rest;
    }
    out.writeLine(prefix, tail);
}
