// SPDX-License-Identifier: MIT
// Escaping of C++ reserved words, as whole words wherever they stand.
#include "convert/reservedWords.h"

#include "source/byteWords.h"
#include "syntax/wholeWords.h"

namespace {

// Puts reserved words in upper case in place, without changing the text's length. The scan jumps
// from one lower-case letter to the next, because the table's words are wholly lower case, and
// widens each hit to the full name around it. The shortest and longest table lengths, computed at
// compile time, turn away most other names before the table is searched.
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
    // Whole words are loaded only while they fit; the tail is read byte by byte, so no load passes
    // the end.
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
    for (std::string_view word : reservedWordTable) {
        if (word == name)
            return true;
    }
    return false;
}

} // namespace

void escapeReservedWordsIn(char* data, std::size_t n) {
    const std::string_view text(data, n);
    for (std::size_t i = nextLowerCase(text, 0); i < n; i = nextLowerCase(text, i)) {
        std::size_t begin = i;
        // Widening to the left matters for mixed case: in "MAXint" the hit is at 3, but the name
        // tested starts at 0 and does not match.
        while (begin > 0 && isNameByte(data[begin - 1]))
            --begin;
        std::size_t end = i + 1;
        while (end < n && isNameByte(data[end]))
            ++end;
        if (isReservedWord(std::string_view(data + begin, end - begin))) {
            for (std::size_t k = begin; k < end; ++k)
                data[k] = char(data[k] - ('a' - 'A'));
        }
        // The byte at end is no name byte, so resuming there cannot split a name.
        i = end;
    }
}

void escapeReservedWords(std::string& text) {
    escapeReservedWordsIn(text.data(), text.size());
}
