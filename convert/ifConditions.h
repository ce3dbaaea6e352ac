// SPDX-License-Identifier: MIT
// The parts of an IF or ELSE IF statement that the block rules look at: the condition's group
// and the THEN after it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Index of the ")" that closes the text's first parenthesized group; quoted text inside is
// skipped. npos when there is no complete group.
std::size_t firstGroupEnd(std::string_view text);
// True when the text is THEN, letter case and white space ignored.
bool isThen(std::string_view text);
// Cuts the final THEN, found backwards over white space; the blank before it stays.
void removeFinalThen(std::string& text);
// The IF condition as the counted rule converts it.
void convertCondition(std::string& text);
