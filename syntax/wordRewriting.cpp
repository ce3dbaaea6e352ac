// SPDX-License-Identifier: MIT
// Operator words, type names and reserved words over a masked statement text.
#include "syntax/wordRewriting.h"

#include "source/textOps.h"
#include "syntax/byteWords.h"
#include "syntax/wholeWords.h"

#include <cstring>

namespace {

// Rewrites Fortran operator words and type names, and puts reserved words into upper case, in one
// statement text. The operator and type passes copy the stretches between matches into a new
// string and swap it in only when something matched. They use a row number found in the Fortran
// table to index the C table, so each pair of tables must keep the same order. The reserved-word
// pass keeps every length and so works in place.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The row whose letters (between the dots) are exactly these, letter case ignored; npos if none.
std::size_t operatorRow(std::string_view letters) {
    for (std::size_t row = 0; row < fortranOperatorTable.size(); ++row) {
        const std::string_view word = fortranOperatorTable[row];
        // Equal sizes, less the two dots, turn the prefix test into a full comparison; without
        // them "eq" would also match a row ".EQV.".
        if (word.size() == letters.size() + 2 &&
            startsWithFold(letters, word.substr(1, letters.size())))
            return row;
    }
    return std::string_view::npos;
}

constexpr std::size_t longestOperatorLetters() {
    std::size_t longest = 0;
    for (std::string_view word : fortranOperatorTable)
        longest = word.size() - 2 > longest ? word.size() - 2 : longest;
    return longest;
}

// The type row that matches as a whole word at p, which starts a name; npos if none.
std::size_t typeRowAt(std::string_view text, std::size_t p) {
    if (!isTypeNameInitial(foldAscii(text[p])))
        return std::string_view::npos;
    const std::string_view rest = text.substr(p);
    // The first matching row wins, and "*" ends a name, so a row REAL placed before a row REAL*8
    // would take only the first four bytes of "REAL*8".
    for (std::size_t row = 0; row < fortranTypeTable.size(); ++row) {
        const std::string_view name = fortranTypeTable[row];
        if (startsWithFold(rest, name) && standsAsWord(text, p, p + name.size()))
            return row;
    }
    return std::string_view::npos;
}

// One comparison serves both searches: for sizes 4, 2, 6 the flag false keeps 4, 2, 2 and true
// keeps 4, 4, 6.
constexpr std::size_t reservedWordLength(bool longest) {
    std::size_t length = reservedWordTable[0].size();
    for (std::string_view word : reservedWordTable)
        length = (word.size() > length) == longest ? word.size() : length;
    return length;
}
constexpr std::size_t shortestReservedWord = reservedWordLength(false);
constexpr std::size_t longestReservedWord = reservedWordLength(true);

// Position of the first lower-case letter at or after from; size when there is none.
std::size_t nextLowerCase(std::string_view text, std::size_t from) {
    const std::size_t n = text.size();
    // Whole byte words are loaded only while they fit inside the text; the loop below reads the
    // remaining bytes singly.
    for (; from + byteWordSize <= n; from += byteWordSize) {
        const ByteWord marks = lowerCaseLetterMarks(loadByteWord(text.data() + from));
        if (marks != 0)
            return from + firstMarkedByte(marks);
    }
    while (from < n && (text[from] < 'a' || text[from] > 'z'))
        ++from;
    return from;
}

bool isReservedWord(std::string_view name) {
    if (name.size() < shortestReservedWord || name.size() > longestReservedWord)
        return false;
    // The comparison is exact in letter case, so a name already in upper case does not match a
    // lower-case row.
    for (std::string_view word : reservedWordTable) {
        if (word == name)
            return true;
    }
    return false;
}

} // namespace

void convertOperatorWords(std::string& text) {
    const std::size_t n = text.size();
    std::string result;
    bool changed = false;
    std::size_t copied = 0;
    for (std::size_t dot = text.find('.'); dot != std::string::npos;) {
        std::size_t end = dot + 1;
        // The scan stops one letter past the longest operator, enough to rule out a match without
        // reading a long name to its end.
        while (end < n && end - dot - 1 <= longestOperatorLetters() && isAsciiLetter(text[end]))
            ++end;
        if (end == dot + 1 || end >= n || text[end] != '.') {
            // In "1.5.eq.x" the dot at 1 has no letters after it, so the search goes on to the dot
            // at 3.
            dot = text.find('.', end == dot + 1 ? dot + 1 : end);
            continue;
        }
        // In "x.y.and.z" the letters "y" have no row, and the dot at 3 is then tried as the
        // opening of ".and.".
        const std::size_t row = operatorRow(std::string_view(text).substr(dot + 1, end - dot - 1));
        if (row == std::string_view::npos) {
            // The closing dot may begin the next word.
            dot = end;
            continue;
        }
        if (!changed) {
            result.reserve(n);
            changed = true;
        }
        result.append(text, copied, dot - copied);
        result.append(cOperatorTable[row]);
        // Both dots belong to the operator: in "a.eq.b" copying resumes at 5, the "b".
        copied = end + 1;
        dot = text.find('.', copied);
    }
    if (!changed)
        return;
    result.append(text, copied, std::string::npos);
    text.swap(result);
}

void convertTypeWords(std::string& text, TypeNames to) {
    const std::size_t n = text.size();
    std::string result;
    bool changed = false;
    std::size_t copied = 0;
    // Whenever typeRowAt is called, i is at the start of a name, because the rest of a name
    // without a match is skipped and a match ends before a byte that is no name byte.
    for (std::size_t i = 0; i < n; ++i) {
        if (!isNameByte(text[i]))
            continue;
        const std::size_t row = typeRowAt(text, i);
        if (row == std::string_view::npos) {
            // Only the start of a name can begin a whole word.
            while (i + 1 < n && isNameByte(text[i + 1]))
                ++i;
            continue;
        }
        if (!changed) {
            result.reserve(n + 8);
            changed = true;
        }
        result.append(text, copied, i - copied);
        // For any other target the type word is dropped with nothing in its place, and the white
        // space around it stays.
        if (to == TypeNames::ToC)
            result.append(cTypeTable[row]);
        copied = i + fortranTypeTable[row].size();
        // The loop's own increment then brings i to copied.
        i = copied - 1;
    }
    if (!changed)
        return;
    result.append(text, copied, std::string::npos);
    text.swap(result);
}

void escapeReservedWords(std::string& text) {
    const std::size_t n = text.size();
    char* const data = text.data();
    for (std::size_t i = nextLowerCase(text, 0); i < n; i = nextLowerCase(text, i)) {
        std::size_t begin = i;
        // The first lower-case letter may stand inside a name, as in "Xint", so the start is
        // sought backwards and the whole name is tested, not just "int".
        while (begin > 0 && isNameByte(data[begin - 1]))
            --begin;
        std::size_t end = i + 1;
        while (end < n && isNameByte(data[end]))
            ++end;
        if (isReservedWord(std::string_view(data + begin, end - begin))) {
            // Every byte is lowered by 32, which is right for lower-case letters alone; a "_" in a
            // reserved word would become "?".
            for (std::size_t k = begin; k < end; ++k)
                data[k] = char(data[k] - ('a' - 'A'));
        }
        i = end;
    }
}
