// SPDX-License-Identifier: MIT
// Cut positions of long lines, outside literals.
#include "emit/lineCut.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The line as prefix + tail, read byte by byte without joining the two.
class SplitLine {
  public:
    SplitLine(std::string_view prefix, std::string_view tail) : prefix_(prefix), tail_(tail) {}
    std::size_t size() const { return prefix_.size() + tail_.size(); }
    char operator[](std::size_t i) const {
        return i < prefix_.size() ? prefix_[i] : tail_[i - prefix_.size()];
    }

  private:
    std::string_view prefix_;
    std::string_view tail_;
};

// Marks the bytes that lie inside a C++ string literal, its quotation marks included. Outside
// literals a finished line holds no quotation mark: every constant of the source became one.
std::vector<bool> literalBytes(const SplitLine& line) {
    std::vector<bool> inside(line.size(), false);
    bool open = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!open) {
            if (c == '"') {
                open = true;
                inside[i] = true;
            }
            continue;
        }
        inside[i] = true;
        if (c == '\\' && i + 1 < line.size()) {
            inside[++i] = true;
        } else if (c == '"') {
            open = false;
        }
    }
    return inside;
}

} // namespace

std::size_t cutPosition(std::string_view prefix, std::string_view tail, int maxLineLength) {
    const SplitLine line(prefix, tail);
    const std::int64_t length = std::int64_t(line.size());
    const std::int64_t maxLength = maxLineLength;
    const std::vector<bool> inside = literalBytes(line);
    const auto isCut = [&](std::int64_t i, char c) {
        return line[std::size_t(i)] == c && !inside[std::size_t(i)];
    };
    const std::int64_t start = std::max<std::int64_t>(maxLength - breakSearchBackOff, 0);
    // A break character after MaxLineLength is refused, so the search never goes further.
    const std::int64_t stop = std::min<std::int64_t>(length, maxLength + 1);
    for (char c : {')', ',', ' '}) {
        for (std::int64_t i = start; i < stop; ++i) {
            if (isCut(i, c))
                return std::size_t(i);
        }
    }
    if (maxLength < fallbackCutBackOff)
        return noCut;
    std::int64_t indent = 0;
    while (indent < length && line[std::size_t(indent)] == ' ')
        ++indent;
    const std::int64_t limit = maxLength - fallbackCutBackOff;
    for (std::int64_t i = std::min(limit, length - 1); i >= indent; --i) {
        if (isCut(i, ' '))
            return std::size_t(i);
    }
    for (std::int64_t i = std::max(limit + 1, indent); i < length; ++i) {
        if (isCut(i, ' '))
            return std::size_t(i);
    }
    return noCut;
}
