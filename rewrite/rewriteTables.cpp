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

QString convertTypeNames(QString text, bool toC) {
    const auto& rows = toC ? typeRowsToC : typeRowsDeleted;
    return applyReplacementRows(std::move(text), rows.data(), int(rows.size()), true);
}
