// SPDX-License-Identifier: MIT
// Recognises FUNCTION headers (with prefix words and a type) and SUBROUTINE headers with prefix
// words, and says where their parts stand.
#pragma once

#include "syntax/statementKind.h"

#include <cstddef>
#include <string_view>

// Whether a unit header with a type or prefix words (REAL FUNCTION F, RECURSIVE SUBROUTINE S)
// names a unit, or is read by its first keyword or type name alone.
enum class UnitHeaders { ByKeyword, WithTypes };

struct UnitHeader {
    StatementKind kind = StatementKind::Other; // Function, Subroutine, or Other for no header
    std::size_t typeBegin = 0;                 // the type, [typeBegin, typeEnd); empty for none
    std::size_t typeEnd = 0;
    std::size_t keywordBegin = 0; // where FUNCTION or SUBROUTINE begins
    std::size_t nameBegin = 0;    // a FUNCTION's name; the text after SUBROUTINE otherwise
};

// Reads the header form of a statement text, letter case ignored. A plain "SUBROUTINE ..."
// without prefix words is left to the keyword chain and reads as Other here.
UnitHeader readUnitHeader(std::string_view text);
