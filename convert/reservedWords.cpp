// SPDX-License-Identifier: MIT
// Escaping of C++ reserved words that stand between two blanks.
#include "convert/reservedWords.h"

#include "source/byteWords.h"

#include <bitset>

namespace {

using ReservedWordSet = std::bitset<reservedWordTable.size()>;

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
    for (; from + byteWordSize <= n; from += byteWordSize) {
        const ByteWord marks = lowerCaseLetterMarks(loadByteWord(text.data() + from));
        if (marks != 0)
            return from + firstMarkedByte(marks);
    }
    while (from < n && (text[from] < 'a' || text[from] > 'z'))
        ++from;
    return from;
}

// Which words stand between two blanks: exactly the lower-case runs with a blank on each side.
ReservedWordSet guardedWords(std::string_view text) {
    ReservedWordSet found;
    const std::size_t n = text.size();
    for (std::size_t start = nextLowerCase(text, 0); start < n;
         start = nextLowerCase(text, start)) {
        std::size_t end = start + 1;
        while (end < n && text[end] >= 'a' && text[end] <= 'z')
            ++end;
        const std::size_t length = end - start;
        if (start > 0 && text[start - 1] == ' ' && end < n && text[end] == ' ' &&
            length >= shortestReservedWord && length <= longestReservedWord) {
            const std::string_view run = text.substr(start, length);
            for (std::size_t w = 0; w < reservedWordTable.size(); ++w) {
                if (reservedWordTable[w] == run)
                    found.set(w);
            }
        }
        start = end;
    }
    return found;
}

// True when the word stands somewhere between two blanks.
bool standsAlone(std::string_view text, std::string_view word) {
    for (std::size_t p = text.find(word, 1); p != std::string_view::npos;
         p = text.find(word, p + 1)) {
        if (text[p - 1] == ' ' && p + word.size() < text.size() && text[p + word.size()] == ' ')
            return true;
    }
    return false;
}

} // namespace

// Escapes within the characters of a buffer; upper case has the same length, so every
// occurrence changes in place.
void escapeReservedWordsIn(char* data, std::size_t size) {
    const std::string_view text(data, size);
    // Upper-casing never creates a new blank-delimited lower-case word, so only the words found
    // here can apply; each is tested again against the text as the earlier words left it.
    const ReservedWordSet candidates = guardedWords(text);
    if (candidates.none())
        return;
    for (std::size_t w = 0; w < reservedWordTable.size(); ++w) {
        const std::string_view word = reservedWordTable[w];
        if (!candidates.test(w) || !standsAlone(text, word))
            continue;
        for (std::size_t p = text.find(word); p != std::string_view::npos;
             p = text.find(word, p + word.size())) {
            for (std::size_t k = 0; k < word.size(); ++k)
                data[p + k] = char(word[k] - ('a' - 'A'));
        }
    }
}

void escapeReservedWords(std::string& text) {
    escapeReservedWordsIn(text.data(), text.size());
}
