// SPDX-License-Identifier: MIT
// The cutting of statement lines longer than MaxLineLength.
#include "convert/passState.h"
#include "emit/lineFinishing.h"
#include "emit/passOutput.h"
#include "source/textOps.h"

#include <algorithm>

std::size_t findBreakChar(const ConversionOptions& options, char c, std::string_view text) {
    const std::int64_t start =
        std::max<std::int64_t>(std::int64_t(options.MaxLineLength) - breakSearchBackOff, 0);
    if (start >= std::int64_t(text.size()))
        return std::string_view::npos;
    return text.find(c, std::size_t(start));
}

std::int64_t breakPosition(const ConversionOptions& options, std::string_view prefix,
                           std::string_view tail) {
    const std::int64_t maxLength = options.MaxLineLength;
    const std::int64_t prefixSize = std::int64_t(prefix.size());
    const std::int64_t length = prefixSize + std::int64_t(tail.size());
    const std::int64_t start = std::max<std::int64_t>(maxLength - breakSearchBackOff, 0);
    // An occurrence after MaxLineLength is refused, so the search never needs to go further.
    const std::int64_t stop = std::min<std::int64_t>(length, maxLength + 1);
    const auto at = [&](std::int64_t i) {
        return i < prefixSize ? prefix[std::size_t(i)] : tail[std::size_t(i - prefixSize)];
    };
    for (char c : {')', ',', ' '}) {
        for (std::int64_t i = start; i < stop; ++i) {
            if (at(i) == c)
                return i;
        }
    }
    return maxLength - fallbackCutBackOff;
}

std::string splitLongLine(const ConversionOptions& options, std::string_view text,
                          std::string& rest) {
    rest.clear();
    const std::int64_t p = breakPosition(options, {}, text);
    // A MaxLineLength below the fallback back-off puts the cut before the text: the head is
    // then empty.
    if (p < 0) {
        rest = trimmedView(text);
        return std::string();
    }
    if (std::size_t(p) + 1 < text.size())
        rest = trimmedView(text.substr(std::size_t(p) + 1));
    return std::string(text.substr(0, std::size_t(p) + 1));
}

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
        const std::int64_t p = breakPosition(state.options, prefix, tail);
        // With the cut before the text, or inside the indentation, no cut makes it shorter.
        if (p < 0 || p + 1 < std::int64_t(prefix.size()))
            break;
        const std::size_t headOfTail = std::size_t(p) + 1 - prefix.size();
        const std::string_view rest = trimmedView(tail.substr(std::min(headOfTail, tail.size())));
        if (std::int64_t(continuationIndent.size() + rest.size()) >= length)
            break;
        out.writeLine(prefix, tail.substr(0, headOfTail));
        prefix = continuationIndent;
        tail = rest;
    }
    out.writeLine(prefix, tail);
}
