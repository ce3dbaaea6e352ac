// SPDX-License-Identifier: MIT
// The C++ reserved words that a converted statement must not use as FORTRAN names, and their
// escaping by upper case.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 32> reservedWordTable = {
    "auto",    "break",  "case",      "char",     "class",    "const",  "default",  "delete",
    "double",  "enum",   "extern",    "float",    "friend",   "int",    "long",     "new",
    "private", "public", "protected", "register", "short",    "signed", "sizeof",   "static",
    "struct",  "switch", "typedef",   "union",    "unsigned", "void",   "volatile", "virtual",
};

// Writes, in place, every whole-word occurrence of a reserved word (a name, as the table spells
// it, that is not part of a longer name) in upper case.
void escapeReservedWords(std::string& text);
// The same within the characters of a buffer; upper case has the same length.
void escapeReservedWordsIn(char* data, std::size_t size);
