// SPDX-License-Identifier: MIT
// FORTRAN operator words, logical constants and type names rewritten into their C forms, on a
// masked statement text. Type names change only as whole words; an operator word is bounded by
// its dots. Each operation changes the text in place, in one pass from left to right: text it
// inserts is not read again.
#pragma once

#include "syntax/fortranTypeTable.h"

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 13> fortranOperatorTable = {
    ".AND.", ".EQ.",  ".OR.",   ".NE.",    ".LT.",  ".LE.",   ".GT.",
    ".GE.",  ".NOT.", ".TRUE.", ".FALSE.", ".EQV.", ".NEQV.",
};
inline constexpr std::array<std::string_view, fortranOperatorTable.size()> cOperatorTable = {
    "&&", "==", "||", "!=", "<", "<=", ">", ">=", "!", "TRUE", "FALSE", "==", "!=",
};

// Every operator word (a dot, letters, a dot), letter case ignored: «N.LT.0» gives «N<0». The
// dot that ends a word that is no operator may begin one.
void convertLogicalOperators(std::string& text);
// Every whole-word type name, letter case ignored, any white space (or none) between its words
// and around its "*", to its C name; where several rows match at one place, the first in table
// order wins, so «REAL*8» is not read as «REAL».
void convertTypeNamesToC(std::string& text);
// Type names deleted, the same way.
void deleteTypeNames(std::string& text);
