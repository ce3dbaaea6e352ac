// A set of the ASCII characters that occur in a text, used to skip table rows that cannot match.
#pragma once

#include "../analysis/textOps.h"

#include <cstdint>
#include <string>
#include <string_view>

struct CharMask {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    void add(char c) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 64)
            low |= std::uint64_t(1) << u;
        else if (u < 128)
            high |= std::uint64_t(1) << (u - 64);
    }
    // True when every character of other also occurs here.
    bool covers(const CharMask& other) const {
        return (other.low & ~low) == 0 && (other.high & ~high) == 0;
    }
    CharMask& operator|=(const CharMask& other) {
        low |= other.low;
        high |= other.high;
        return *this;
    }

    static CharMask of(std::string_view text, LetterCase letterCase) {
        CharMask mask;
        for (char c : text)
            mask.add(letterCase == LetterCase::Ignored ? foldAscii(c) : c);
        return mask;
    }
};

// One row of a replacement table with the characters it needs.
struct ReplacementRow {
    std::string_view pattern;
    std::string_view replacement;
    CharMask needs;
};

// Applies the rows in order, each to the result of the ones before it, in place.
void applyReplacementRows(std::string& text, const ReplacementRow* rows, std::size_t rowCount,
                          LetterCase letterCase);
