// Ordered table replacement with a cheap pre-check per row.
#include "charMask.h"

QString applyReplacementRows(QString text, const ReplacementRow* rows, int rowCount,
                             bool ignoreCase) {
    CharMask present = CharMask::of(text, ignoreCase);
    for (int i = 0; i < rowCount; ++i) {
        const ReplacementRow& row = rows[i];
        if (!present.covers(row.needs))
            continue;
        // Inserted text can take part in later rows' matches, so its characters join the set.
        if (replaceAll(text, row.pattern, row.replacement, ignoreCase))
            present |= CharMask::of(row.replacement, ignoreCase);
    }
    return text;
}
