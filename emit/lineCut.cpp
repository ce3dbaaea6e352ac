// SPDX-License-Identifier: MIT
// Cut positions of long lines, outside literals.
#include "emit/lineCut.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The line as prefix + tail, read byte by byte without joining the two.
class SplitLine {
  public:
    SplitLine(std::string_view prefix, std::string_view tail) : prefix_(prefix), tail_(tail) {}
    std::int64_t size() const { return std::int64_t(prefix_.size() + tail_.size()); }
    char operator[](std::int64_t i) const {
        const std::size_t k = std::size_t(i);
        return k < prefix_.size() ? prefix_[k] : tail_[k - prefix_.size()];
    }

  private:
    std::string_view prefix_;
    std::string_view tail_;
};

// Reads a line byte by byte, knowing at each byte whether it lies inside a C++ string literal
// (its quotation marks included). Outside literals a finished line holds no quotation mark:
// every constant of the source became one.
class LiteralTracker {
  public:
    // Whether byte c, the next one of the line, lies inside a literal.
    bool inside(char c) {
        if (escaped_) {
            escaped_ = false;
            return true;
        }
        if (!open_) {
            open_ = c == '"';
            return open_;
        }
        if (c == '\\')
            escaped_ = true;
        else if (c == '"')
            open_ = false;
        return true;
    }

  private:
    bool open_ = false;
    bool escaped_ = false;
};

std::int64_t indentationOf(const SplitLine& line) {
    std::int64_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return i;
}

// The cut of a line that holds literals, in one pass.
std::size_t cutOutsideLiterals(const SplitLine& line, std::int64_t maxLength) {
    const std::int64_t length = line.size();
    const std::int64_t start = std::max<std::int64_t>(maxLength - breakSearchBackOff, 0);
    const std::int64_t limit = maxLength - fallbackCutBackOff;
    const std::int64_t indentation = indentationOf(line);
    std::int64_t firstClose = -1;
    std::int64_t firstComma = -1;
    std::int64_t firstBlank = -1;
    std::int64_t lastBlankInLimit = -1;
    std::int64_t firstBlankPastLimit = -1;
    LiteralTracker literals;
    for (std::int64_t i = 0; i < length; ++i) {
        const char c = line[i];
        if (literals.inside(c))
            continue;
        if (i >= start && i <= maxLength) {
            if (c == ')' && firstClose < 0)
                firstClose = i;
            else if (c == ',' && firstComma < 0)
                firstComma = i;
            else if (c == ' ' && firstBlank < 0)
                firstBlank = i;
        }
        if (c == ' ' && i >= indentation) {
            if (i <= limit)
                lastBlankInLimit = i;
            else if (firstBlankPastLimit < 0)
                firstBlankPastLimit = i;
        }
        // Past MaxLineLength only the first blank after the limit can still be wanted.
        if (i > maxLength && (firstClose >= 0 || firstComma >= 0 || firstBlank >= 0 ||
                              lastBlankInLimit >= 0 || firstBlankPastLimit >= 0))
            break;
    }
    for (std::int64_t found : {firstClose, firstComma, firstBlank}) {
        if (found >= 0)
            return std::size_t(found);
    }
    if (maxLength < fallbackCutBackOff)
        return noCut;
    if (lastBlankInLimit >= 0)
        return std::size_t(lastBlankInLimit);
    return firstBlankPastLimit >= 0 ? std::size_t(firstBlankPastLimit) : noCut;
}

} // namespace

std::size_t cutPosition(std::string_view prefix, std::string_view tail, int maxLineLength) {
    const SplitLine line(prefix, tail);
    const std::int64_t maxLength = maxLineLength;
    // Most long lines hold no literal: then only the bytes in reach need a look, as long as a
    // break character stands there.
    if (!tail.empty() && std::memchr(tail.data(), '"', tail.size()))
        return cutOutsideLiterals(line, maxLength);
    const std::int64_t stop = std::min<std::int64_t>(line.size(), maxLength + 1);
    const std::int64_t from = std::max<std::int64_t>(maxLength - breakSearchBackOff, 0);
    for (char c : {')', ',', ' '}) {
        for (std::int64_t i = from; i < stop; ++i) {
            if (line[i] == c)
                return std::size_t(i);
        }
    }
    return cutOutsideLiterals(line, maxLength);
}
