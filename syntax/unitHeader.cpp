// SPDX-License-Identifier: MIT
// FUNCTION and prefixed SUBROUTINE headers: prefix words, an optional type with its length, the
// keyword. Index-based scanning, so that each step says which characters it may take.
#include "syntax/unitHeader.h"

#include "source/textOps.h"
#include "syntax/fortranTypeTable.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr std::string_view prefixWords[] = {"recursive", "pure", "elemental"};

constexpr std::string_view functionKeyword = "function";

// True when the word stands at i; i then moves past it.
bool takeWord(std::string_view text, std::size_t& i, std::string_view word) {
    if (i >= text.size() || foldAscii(text[i]) != foldAscii(word[0]) ||
        !startsWithFold(text.substr(i), word))
        return false;
    i += word.size();
    return true;
}

// Any number of prefix words, each followed by at least one white-space character.
int takePrefixWords(std::string_view text, std::size_t& i) {
    int count = 0;
    for (bool found = true; found;) {
        found = false;
        for (std::string_view word : prefixWords) {
            std::size_t j = i;
            if (takeWord(text, j, word) && j < text.size() && isWhiteSpace(text[j])) {
                i = skipWhiteSpace(text, j);
                ++count;
                found = true;
                break;
            }
        }
    }
    return count;
}

// "*" and digits, or "*(*)", with white space around the "*"; i is left unchanged when neither.
void takeTypeLength(std::string_view text, std::size_t& i) {
    std::size_t j = skipWhiteSpace(text, i);
    if (j >= text.size() || text[j] != '*')
        return;
    j = skipWhiteSpace(text, j + 1);
    if (j < text.size() && isAsciiDigit(text[j])) {
        while (j < text.size() && isAsciiDigit(text[j]))
            ++j;
        i = j;
        return;
    }
    if (j < text.size() && text[j] == '(') {
        j = skipWhiteSpace(text, j + 1);
        if (j < text.size() && text[j] == '*') {
            j = skipWhiteSpace(text, j + 1);
            if (j < text.size() && text[j] == ')')
                i = j + 1;
        }
    }
}

bool takeType(std::string_view text, std::size_t& i) {
    for (const TypeWords& words : typeWordTable) {
        std::size_t j = i;
        if (!takeWord(text, j, words.first))
            continue;
        if (!words.second.empty()) {
            j = skipWhiteSpace(text, j);
            if (!takeWord(text, j, words.second))
                continue;
        }
        takeTypeLength(text, j);
        i = j;
        return true;
    }
    return false;
}

// For each initial letter, the words a header may begin with: the prefix words, the first
// words of the types and FUNCTION. One lookup turns away most statements.
struct HeaderWordIndex {
    std::array<std::vector<std::string_view>, 26> byLetter;
    void add(std::string_view word) {
        byLetter[std::size_t(foldAscii(word[0]) - 'A')].push_back(word);
    }
    HeaderWordIndex() {
        for (std::string_view word : prefixWords)
            add(word);
        for (const TypeWords& words : typeWordTable) {
            const auto& list = byLetter[std::size_t(foldAscii(words.first[0]) - 'A')];
            if (std::find(list.begin(), list.end(), words.first) == list.end())
                add(words.first);
        }
        add(functionKeyword);
    }
};
const HeaderWordIndex headerWordIndex;

// False when the text cannot be a header: it begins with no prefix word, type or FUNCTION.
bool mayBeUnitHeader(std::string_view text) {
    if (text.empty())
        return false;
    const char first = foldAscii(text[0]);
    if (first < 'A' || first > 'Z')
        return false;
    for (std::string_view word : headerWordIndex.byLetter[std::size_t(first - 'A')]) {
        if (startsWithFold(text, word))
            return true;
    }
    return false;
}

} // namespace

UnitHeader readUnitHeader(std::string_view text) {
    UnitHeader header;
    if (!mayBeUnitHeader(text))
        return header;
    std::size_t i = 0;
    const int prefixes = takePrefixWords(text, i);
    constexpr std::string_view subroutine = "subroutine";
    if (prefixes > 0 && startsWithFold(text.substr(i), subroutine)) {
        header.kind = StatementKind::Subroutine;
        header.keywordBegin = i;
        header.nameBegin = i + subroutine.size();
        return header;
    }
    header.typeBegin = header.typeEnd = i;
    std::size_t j = i;
    if (takeType(text, j)) {
        header.typeEnd = j;
        i = skipWhiteSpace(text, j);
        takePrefixWords(text, i);
    }
    j = i;
    if (!takeWord(text, j, functionKeyword) || j >= text.size() || !isWhiteSpace(text[j]))
        return header;
    const std::size_t name = skipWhiteSpace(text, j);
    if (name >= text.size() || !isAsciiLetter(text[name]))
        return header;
    header.kind = StatementKind::Function;
    header.keywordBegin = i;
    header.nameBegin = name;
    return header;
}
