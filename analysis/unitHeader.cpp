// FUNCTION and prefixed SUBROUTINE headers: prefix words, an optional type with its length, the
// keyword. Index-based scanning, so that each step says which characters it may take.
#include "unitHeader.h"

#include "textOps.h"

namespace {

constexpr std::string_view prefixWords[] = {"recursive", "pure", "elemental"};
// Two-word types first, so that DOUBLE PRECISION is not read as a shorter word.
constexpr std::string_view typeWords[][2] = {
    {"double", "precision"}, {"double", "complex"}, {"character", ""}, {"byte", ""},
    {"logical", ""},         {"integer", ""},       {"real", ""},      {"complex", ""},
};

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    return i;
}

// True when the word stands at i; i then moves past it.
bool takeWord(std::string_view text, std::size_t& i, std::string_view word) {
    if (!startsWithFold(text.substr(i), word))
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
    if (j < text.size() && isDigit(text[j])) {
        while (j < text.size() && isDigit(text[j]))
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
    for (const auto& words : typeWords) {
        std::size_t j = i;
        if (!takeWord(text, j, words[0]))
            continue;
        if (!words[1].empty()) {
            j = skipWhiteSpace(text, j);
            if (!takeWord(text, j, words[1]))
                continue;
        }
        takeTypeLength(text, j);
        i = j;
        return true;
    }
    return false;
}

} // namespace

bool mayBeUnitHeader(char first) {
    // Every prefix word, type word and FUNCTION begins with one of these letters.
    switch (foldAscii(first)) {
    case 'R':
    case 'P':
    case 'E':
    case 'C':
    case 'B':
    case 'L':
    case 'I':
    case 'D':
    case 'F':
        return true;
    default:
        return false;
    }
}

UnitHeader readUnitHeader(std::string_view text) {
    UnitHeader header;
    if (text.empty() || !mayBeUnitHeader(text[0]))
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
    if (!takeWord(text, j, "function") || j >= text.size() || !isWhiteSpace(text[j]))
        return header;
    const std::size_t name = skipWhiteSpace(text, j);
    if (name >= text.size() || !isLetter(text[name]))
        return header;
    header.kind = StatementKind::Function;
    header.keywordBegin = i;
    header.nameBegin = name;
    return header;
}
