// SPDX-License-Identifier: MIT
// The word rewrites of a masked statement text: FORTRAN operator words and logical constants to
// their C forms, type names to C type names (or deleted), and C++ reserved words escaped. Type
// names and reserved words change only as whole words; an operator word is bounded by its dots.
#pragma once

#include "syntax/fortranTypeTable.h"

#include <array>
#include <string>
#include <string_view>

// Each row of the FORTRAN table becomes the same row of the C table.
inline constexpr std::array<std::string_view, 13> fortranOperatorTable = {
    ".AND.", ".EQ.",  ".OR.",   ".NE.",    ".LT.",  ".LE.",   ".GT.",
    ".GE.",  ".NOT.", ".TRUE.", ".FALSE.", ".EQV.", ".NEQV.",
};
inline constexpr std::array<std::string_view, fortranOperatorTable.size()> cOperatorTable = {
    "&&", "==", "||", "!=", "<", "<=", ">", ">=", "!", "TRUE", "FALSE", "==", "!=",
};
inline constexpr std::array<std::string_view, fortranTypeTable.size()> cTypeTable = {
    "char", "char",        "int",    "short", "char",  "int",    "int",    "short",
    "int",  "long double", "double", "float", "float", "double", "double",
};
inline constexpr std::array<std::string_view, 32> reservedWordTable = {
    "auto",    "break",  "case",      "char",     "class",    "const",  "default",  "delete",
    "double",  "enum",   "extern",    "float",    "friend",   "int",    "long",     "new",
    "private", "public", "protected", "register", "short",    "signed", "sizeof",   "static",
    "struct",  "switch", "typedef",   "union",    "unsigned", "void",   "volatile", "virtual",
};

// Every operator word (a dot, letters, a dot), letter case ignored, in one pass from left to
// right: «N.LT.0» gives «N<0». The dot that ends a word is not the start of another.
void convertOperatorWords(std::string& text);

// Whether type names become C type names or are deleted.
enum class TypeNames { ToC, Deleted };
// Every whole-word type name, letter case ignored, in one pass from left to right; where several
// rows match at one place, the first in table order wins, so «REAL*8» is not read as «REAL».
void convertTypeWords(std::string& text, TypeNames to);

// Every whole-word occurrence of a reserved word (as the table spells it, in lower case) is
// written in upper case, in place.
void escapeReservedWords(std::string& text);
