// Operator and type rewriting over the paired tables.
#include "rewriteTables.h"

#include "charMask.h"

#include <bitset>
#include <cstring>

namespace {

template <std::size_t N>
std::array<ReplacementRow, N> makeRows(const std::array<std::string_view, N>& from,
                                       const std::array<std::string_view, N>* to) {
    std::array<ReplacementRow, N> rows;
    for (std::size_t i = 0; i < N; ++i)
        rows[i] = {from[i], to ? (*to)[i] : std::string_view(""),
                   CharMask::of(from[i], LetterCase::Ignored)};
    return rows;
}

const auto operatorRows = makeRows(fortranOperatorTable, &cOperatorTable);
const auto typeRowsToC = makeRows(fortranTypeTable, &cTypeTable);
const auto typeRowsDeleted = makeRows<fortranTypeTable.size()>(fortranTypeTable, nullptr);

// The distinct heads of the type names, each typeNameHeadLength characters long.
struct TypeNameHeads {
    std::array<std::string_view, fortranTypeTable.size()> heads;
    std::size_t count = 0;
    TypeNameHeads() {
        for (std::string_view name : fortranTypeTable) {
            const std::string_view head = name.substr(0, typeNameHeadLength);
            bool known = false;
            for (std::size_t i = 0; i < count; ++i)
                known = known || heads[i] == head;
            if (!known)
                heads[count++] = head;
        }
    }
};
const TypeNameHeads typeNameHeads;

// True when some type name may start at some position. When none does, no row can match, and
// since only a match changes the text, no later row can match either.
bool mayHoldTypeName(std::string_view text) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i + typeNameHeadLength <= n; ++i) {
        const char c = foldAscii(text[i]);
        if (!isTypeNameInitial(c))
            continue;
        for (std::size_t h = 0; h < typeNameHeads.count; ++h) {
            const std::string_view head = typeNameHeads.heads[h];
            if (head[0] == c && startsWithFold(text.substr(i), head))
                return true;
        }
    }
    return false;
}

} // namespace

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The operator rows that occur in the text, found in one pass: every operator is a dot, letters
// and a dot. A row that does not occur in the text as given never matches later either: no C
// operator holds a dot or a letter but TRUE and FALSE, and those only stand where the rows of
// the constants themselves matched.
std::bitset<fortranOperatorTable.size()> operatorsPresent(std::string_view text) {
    std::bitset<fortranOperatorTable.size()> present;
    for (std::size_t dot = text.find('.'); dot != std::string_view::npos;
         dot = text.find('.', dot + 1)) {
        std::size_t end = dot + 1;
        while (end < text.size() && isAsciiLetter(text[end]))
            ++end;
        if (end == dot + 1 || end >= text.size() || text[end] != '.')
            continue;
        const std::string_view candidate = text.substr(dot, end + 1 - dot);
        for (std::size_t row = 0; row < fortranOperatorTable.size(); ++row) {
            if (fortranOperatorTable[row].size() == candidate.size() &&
                startsWithFold(candidate, fortranOperatorTable[row]))
                present.set(row);
        }
    }
    return present;
}

} // namespace

void convertLogicalOperators(std::string& text) {
    const std::bitset<fortranOperatorTable.size()> present = operatorsPresent(text);
    for (std::size_t row = 0; row < operatorRows.size(); ++row) {
        if (present.test(row))
            replaceAll(text, operatorRows[row].pattern, operatorRows[row].replacement,
                       LetterCase::Ignored);
    }
}

void convertTypeNamesToC(std::string& text) {
    if (mayHoldTypeName(text))
        applyReplacementRows(text, typeRowsToC.data(), typeRowsToC.size(), LetterCase::Ignored);
}

void deleteTypeNames(std::string& text) {
    if (mayHoldTypeName(text))
        applyReplacementRows(text, typeRowsDeleted.data(), typeRowsDeleted.size(),
                             LetterCase::Ignored);
}
