// Ordered table replacement with a cheap pre-check per row.
#include "charMask.h"

void applyReplacementRows(std::string& text, const ReplacementRow* rows, std::size_t rowCount,
                          LetterCase letterCase) {
    CharMask present = CharMask::of(text, letterCase);
    for (std::size_t i = 0; i < rowCount; ++i) {
        const ReplacementRow& row = rows[i];
        if (!present.covers(row.needs))
            continue;
        // Inserted text can take part in later rows' matches, so its characters join the set.
        if (replaceAll(text, row.pattern, row.replacement, letterCase))
            present |= CharMask::of(row.replacement, letterCase);
    }
}
