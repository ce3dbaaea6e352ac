// SPDX-License-Identifier: MIT
// FORTRAN operators, logical constants and type names rewritten into their C forms. Each
// operation changes the text in place.
#pragma once

#include "syntax/fortranTypeTable.h"

#include <array>
#include <string>
#include <string_view>

inline constexpr std::array<std::string_view, 11> fortranOperatorTable = {
    ".AND.", ".EQ.", ".OR.", ".NE.", ".LT.", ".LE.", ".GT.", ".GE.", ".NOT.", ".TRUE.", ".FALSE.",
};
inline constexpr std::array<std::string_view, fortranOperatorTable.size()> cOperatorTable = {
    "&&", "==", "||", "!=", "<", "<=", ">", ">=", "!", "TRUE", "FALSE",
};

// Every occurrence of each operator row, letter case ignored, rows in table order.
void convertLogicalOperators(std::string& text);
// Type names to their C names, letter case ignored, rows in table order.
void convertTypeNamesToC(std::string& text);
// Type names deleted, the same way.
void deleteTypeNames(std::string& text);
