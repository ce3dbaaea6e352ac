// SPDX-License-Identifier: MIT
// Operator and type rewriting over the paired tables.
#include "convert/rewriteTables.h"

#include "source/textOps.h"

#include <bitset>
#include <cstdint>

namespace {

using TypeRowSet = std::uint32_t;
static_assert(fortranTypeTable.size() <= 32, "the type rows no longer fit the row set");
constexpr TypeRowSet allTypeRows = TypeRowSet((std::uint64_t(1) << fortranTypeTable.size()) - 1);

// For each byte, the rows whose name begins with it in either letter case.
constexpr std::array<TypeRowSet, 256> makeRowsByInitial() {
    std::array<TypeRowSet, 256> rows{};
    for (std::size_t r = 0; r < fortranTypeTable.size(); ++r) {
        const char c = fortranTypeTable[r][0];
        rows[(unsigned char)c] |= TypeRowSet(1) << r;
        if (c >= 'A' && c <= 'Z')
            rows[(unsigned char)(c + 32)] |= TypeRowSet(1) << r;
    }
    return rows;
}
constexpr std::array<TypeRowSet, 256> typeRowsByInitial = makeRowsByInitial();

constexpr std::size_t shortestTypeName() {
    std::size_t shortest = fortranTypeTable[0].size();
    for (std::string_view name : fortranTypeTable)
        shortest = name.size() < shortest ? name.size() : shortest;
    return shortest;
}

// For each byte, what all the names beginning with it begin with: one test rejects most
// positions before any single row is tried.
constexpr std::array<std::string_view, 256> makeCommonHeads() {
    std::array<std::string_view, 256> heads{};
    for (std::size_t c = 0; c < 256; ++c) {
        for (std::size_t r = 0; r < fortranTypeTable.size(); ++r) {
            if (!(typeRowsByInitial[c] & (TypeRowSet(1) << r)))
                continue;
            const std::string_view name = fortranTypeTable[r];
            if (heads[c].empty()) {
                heads[c] = name;
                continue;
            }
            std::size_t k = 0;
            while (k < heads[c].size() && k < name.size() && heads[c][k] == name[k])
                ++k;
            heads[c] = heads[c].substr(0, k);
        }
    }
    return heads;
}
constexpr std::array<std::string_view, 256> typeCommonHeads = makeCommonHeads();

// The rows of wanted whose name occurs somewhere in the text, letter case ignored, in one scan.
TypeRowSet typeRowsIn(std::string_view text, TypeRowSet wanted) {
    TypeRowSet found = 0;
    const std::size_t n = text.size();
    const char* data = text.data();
    for (std::size_t i = 0; i + shortestTypeName() <= n; ++i) {
        const unsigned char c = (unsigned char)data[i];
        TypeRowSet rows = typeRowsByInitial[c] & wanted & ~found;
        if (rows == 0)
            continue;
        const std::string_view rest(data + i, n - i);
        if (!startsWithFold(rest, typeCommonHeads[c]))
            continue;
        for (; rows != 0; rows &= rows - 1) {
            const std::size_t r = std::size_t(__builtin_ctz(rows));
            if (startsWithFold(rest, fortranTypeTable[r]))
                found |= TypeRowSet(1) << r;
        }
    }
    return found;
}

// Each row in table order on the text as the rows before it left it. A row whose name does not
// occur cannot match, so only the rows found are applied, and the text is scanned again for the
// later rows only after a row changed it.
void applyTypeRows(std::string& text,
                   const std::array<std::string_view, fortranTypeTable.size()>* to) {
    TypeRowSet present = typeRowsIn(text, allTypeRows);
    while (present != 0) {
        const std::size_t r = std::size_t(__builtin_ctz(present));
        const std::string_view replacement = to ? (*to)[r] : std::string_view();
        const TypeRowSet later = allTypeRows & ~((TypeRowSet(2) << r) - 1);
        if (replaceAll(text, fortranTypeTable[r], replacement, LetterCase::Ignored))
            present = typeRowsIn(text, later);
        else
            present &= later;
    }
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
    for (std::size_t row = 0; row < fortranOperatorTable.size(); ++row) {
        if (present.test(row))
            replaceAll(text, fortranOperatorTable[row], cOperatorTable[row], LetterCase::Ignored);
    }
}

void convertTypeNamesToC(std::string& text) {
    applyTypeRows(text, &cTypeTable);
}

void deleteTypeNames(std::string& text) {
    applyTypeRows(text, nullptr);
}
