// SPDX-License-Identifier: MIT
// Small readers the typed scan shares: upper-case names, type words with their length, and the
// top-level pieces of a token range.
#pragma once

#include "convert/typed/typedTable.h"
#include "syntax/expressionTokens.h"
#include "syntax/wholeWords.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A statement label without its blanks and leading zeros, as labels compare.
std::string_view labelValue(std::string_view label);

// A type as a type statement, a FUNCTION header or IMPLICIT begins with it: its words (from the
// type table), then an optional length «*8», «*(*)», «*(N)».
struct TypeSpec {
    TypedType type = TypedType::Implicit;
    std::string_view length; // as written: "8", "*", "N"; empty for none
    // Non-empty: a type the typed writing does not take (BYTE, REAL*16), named for a reason.
    std::string_view unsupported;
};

// Reads a type at text[i]; i moves past it. False, i unchanged, when no type begins there.
bool readTypeSpec(std::string_view text, std::size_t& i, TypeSpec& spec);

// A length after its «*» at text[i]: digits, or a parenthesized group whose inside (trimmed) is
// the length. i moves past it; false when none can be read.
bool readLengthAfterStar(std::string_view text, std::size_t& i, std::string_view& length);

// The end of the top-level piece of tokens that begins at begin and runs up to a comma outside
// brackets, or to end.
std::size_t pieceEnd(const std::vector<Token>& tokens, std::size_t begin, std::size_t end);

// True when a colon stands in [begin, end) outside inner brackets.
bool hasTopLevelColon(const std::vector<Token>& tokens, std::size_t begin, std::size_t end);
