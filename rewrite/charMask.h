// A set of the ASCII characters that occur in a text, used to skip table rows that cannot match.
#pragma once

#include "../analysis/textOps.h"

#include <QStringView>
#include <cstdint>

struct CharMask {
    std::uint64_t low = 0;
    std::uint64_t high = 0;

    void add(char16_t u) {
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

    static CharMask of(QStringView text, bool foldCase) {
        CharMask mask;
        for (QChar c : text)
            mask.add(foldCase ? foldAscii(c.unicode()) : c.unicode());
        return mask;
    }
};

// One row of a replacement table with the characters it needs.
struct ReplacementRow {
    QStringView pattern;
    QStringView replacement;
    CharMask needs;
};

// Applies the rows in order, each to the result of the ones before it.
QString applyReplacementRows(QString text, const ReplacementRow* rows, int rowCount,
                             bool ignoreCase);
