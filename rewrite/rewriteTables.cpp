// Operator and type rewriting over the paired tables.
#include "rewriteTables.h"

#include "../analysis/fortranTypeTable.h"
#include "charMask.h"

namespace {

template <std::size_t N>
std::array<ReplacementRow, N> makeRows(const std::array<QStringView, N>& from,
                                       const std::array<QStringView, N>* to) {
    std::array<ReplacementRow, N> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = {from[i], to ? (*to)[i] : QStringView(u""), CharMask::of(from[i], true)};
    return rows;
}

static const auto operatorRows = makeRows(fortranOperatorTable, &cOperatorTable);
static const auto typeRowsToC = makeRows(fortranTypeTable, &cTypeTable);
static const auto typeRowsDeleted = makeRows<15>(fortranTypeTable, nullptr);

} // namespace

QString convertLogicalOperators(QString text) {
    // Every operator holds a dot; most statements have none.
    if (!text.contains(u'.'))
        return text;
    return applyReplacementRows(std::move(text), operatorRows.data(), int(operatorRows.size()),
                                true);
}

namespace {

// True when some type name starts at some position. When none does, no row can match, and
// since only a match changes the text, no later row can match either.
bool mayHoldTypeName(QStringView text) {
    static const QStringView heads[] = {u"CHAR", u"BYTE", u"LOGI", u"INTE", u"REAL", u"DOUB"};
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 4 <= n; ++i) {
        const char16_t c = foldAscii(text[i].unicode());
        if (c != u'C' && c != u'B' && c != u'L' && c != u'I' && c != u'R' && c != u'D')
            continue;
        for (QStringView head : heads) {
            if (head[0] == c && startsWithFold(text.mid(i), head))
                return true;
        }
    }
    return false;
}

} // namespace

QString convertTypeNames(QString text, bool toC) {
    if (!mayHoldTypeName(text))
        return text;
    const auto& rows = toC ? typeRowsToC : typeRowsDeleted;
    return applyReplacementRows(std::move(text), rows.data(), int(rows.size()), true);
}
