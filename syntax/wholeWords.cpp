// SPDX-License-Identifier: MIT
// Whole-word search and replacement, and keywords where they stand.
#include "syntax/wholeWords.h"

// Finds names and keywords in a statement text and replaces or cuts them without touching longer
// names that contain them. Both whole-word replacers share one loop, which asks the search here
// for each next match. The head functions work by length instead: the count that
// leadingWordsLength measures can be handed on to replaceHead or removeHeadAndTrim.
std::size_t findWholeWord(std::string_view text, std::string_view word, LetterCase letterCase,
                          std::size_t from) {
    if (word.empty())
        return std::string_view::npos;
    for (std::size_t p = indexOfText(text, word, from, letterCase); p != std::string_view::npos;
         p = indexOfText(text, word, p + 1, letterCase)) {
        if (standsAsWord(text, p, p + word.size()))
            return p;
    }
    return std::string_view::npos;
}

namespace {

// Matches are sought in the old text, which stays whole until the swap, so replacing X by XX in
// "X+X" gives "XX+XX" and ends.
bool replaceWords(std::string& text, std::string_view word, std::string_view replacement,
                  LetterCase letterCase, bool onlyFirst) {
    std::size_t p = findWholeWord(text, word, letterCase);
    if (p == std::string::npos)
        return false;
    std::string result;
    result.reserve(text.size() + replacement.size());
    std::size_t start = 0;
    while (p != std::string::npos) {
        result.append(text, start, p - start);
        result.append(replacement);
        start = p + word.size();
        if (onlyFirst)
            break;
        p = findWholeWord(text, word, letterCase, start);
    }
    result.append(text, start, std::string::npos);
    text.swap(result);
    return true;
}

} // namespace

bool replaceWholeWords(std::string& text, std::string_view word, std::string_view replacement,
                       LetterCase letterCase) {
    return replaceWords(text, word, replacement, letterCase, false);
}

bool replaceFirstWholeWord(std::string& text, std::string_view word, std::string_view replacement,
                           LetterCase letterCase) {
    return replaceWords(text, word, replacement, letterCase, true);
}

std::size_t leadingWordsLength(std::string_view text, std::string_view first,
                               std::string_view second) {
    if (!startsWithFold(text, first))
        return 0;
    if (second.empty())
        return first.size();
    // With "go" and "to", "go  to 10" moves i from 2 to 4 and gives 6, while "goto10" gives 4.
    std::size_t i = first.size();
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    if (!startsWithFold(text.substr(i), second))
        return 0;
    return i + second.size();
}

// The length must not exceed the text, since the equal-length copy checks no bounds, and the
// replacement must not overlap the head.
void replaceHead(std::string& text, std::size_t length, std::string_view replacement) {
    // A keyword changed into its lower-case form keeps its length.
    if (length == replacement.size())
        std::char_traits<char>::copy(text.data(), replacement.data(), length);
    else
        text.replace(0, length, replacement);
}

void removeHeadAndTrim(std::string& text, std::size_t length) {
    const std::string_view core = trimmedView(std::string_view(text).substr(length));
    // The view points into text, so its offset and size are taken before erase moves the bytes:
    // "CALL  x " with length 4 gives begin 6 and size 1.
    const std::size_t begin = std::size_t(core.data() - text.data());
    const std::size_t size = core.size();
    text.erase(0, begin);
    text.resize(size);
}
