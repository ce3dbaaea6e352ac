// SPDX-License-Identifier: MIT
// Whole words of a masked statement text: a name is a run of letters, digits, "_" and "$", and a
// word matches only where it is not part of a longer name. Statement keywords are read where
// they stand, at the start, with any white space between the words of a two-word keyword.
#pragma once

#include "source/textOps.h"

#include <cstddef>
#include <string>
#include <string_view>

inline bool isNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// The name a text begins with; empty when it begins with no name byte.
inline std::string_view leadingName(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNameByte(text[i]))
        ++i;
    return text.substr(0, i);
}

// True when [begin, end) of text has no name byte just before it and none just after it.
inline bool standsAsWord(std::string_view text, std::size_t begin, std::size_t end) {
    return (begin == 0 || !isNameByte(text[begin - 1])) &&
           (end >= text.size() || !isNameByte(text[end]));
}

// The first whole-word occurrence of word at or after from; npos when there is none.
std::size_t findWholeWord(std::string_view text, std::string_view word, LetterCase letterCase,
                          std::size_t from = 0);
// Replaces every whole-word occurrence, left to right; inserted text is not searched again.
// Returns true when anything was replaced.
bool replaceWholeWords(std::string& text, std::string_view word, std::string_view replacement,
                       LetterCase letterCase);
// Replaces the first whole-word occurrence only.
bool replaceFirstWholeWord(std::string& text, std::string_view word, std::string_view replacement,
                           LetterCase letterCase);

// How many bytes the words take at the start of text: each word letter case ignored, any white
// space (or none) between two words; 0 when the text does not begin with them. The last word
// need not end a name, as the classifier reads keywords ("IF(X)", "GOTO10").
std::size_t leadingWordsLength(std::string_view text, std::string_view first,
                               std::string_view second = {});

// The text with [0, length) replaced, in place.
void replaceHead(std::string& text, std::size_t length, std::string_view replacement);
// Removes [0, length) and trims what is left, in place.
void removeHeadAndTrim(std::string& text, std::size_t length);
