// SPDX-License-Identifier: MIT
// The indentation texts: IndentString repeated IndentLength times per level.
#include "emit/lineFinishing.h"
#include "emit/passOutput.h"

#include <limits>

// Works out the length in 64 bits before any text exists, so both builders below can refuse a huge
// indentation without allocating it: IndentLength 2, level 3 and a four-character IndentString
// give 24.
std::int64_t indentationSize(const ConversionOptions& options, int level) {
    const std::int64_t copies = std::int64_t(options.IndentLength) * level;
    const std::int64_t unit = std::int64_t(options.IndentString.size());
    if (copies < 1 || unit == 0)
        return 0;
    std::int64_t size = 0;
    // An overflowing product becomes the largest value, which fails the callers' limit test
    // instead of wrapping to a small size.
    return __builtin_mul_overflow(copies, unit, &size) ? std::numeric_limits<std::int64_t>::max()
                                                       : size;
}

std::string indentation(const ConversionOptions& options, int level) {
    const std::int64_t size = indentationSize(options, level);
    std::string text;
    if (size == 0 || size > maxIndentationCharacters)
        return text;
    text.reserve(std::size_t(size));
    while (text.size() < std::size_t(size))
        text.append(options.IndentString);
    return text;
}

std::string_view IndentationCache::compute(int level) {
    const std::int64_t size = indentationSize(options_, level);
    // This also covers an empty IndentString, which would otherwise be a zero divisor below.
    if (size == 0)
        return {};
    if (size > maxIndentationCharacters) {
        // The flag tells this empty result from that of level zero.
        tooLarge = true;
        return {};
    }
    const std::string& unit = options_.IndentString;
    // The cache only grows by whole units, so it always holds the unit repeated.
    const bool wholeUnits = unit.size() == 1 || repeated_.size() % unit.size() == 0;
    if (!wholeUnits ||
        (!repeated_.empty() &&
         (repeated_[0] != unit[0] || std::string_view(repeated_).substr(0, unit.size()) != unit)))
        repeated_.clear();
    while (repeated_.size() < std::size_t(size))
        repeated_.append(unit);
    // A deeper level may have left the cache longer, so only the needed front is returned, as a
    // view that later growth can invalidate.
    return std::string_view(repeated_).substr(0, std::size_t(size));
}
