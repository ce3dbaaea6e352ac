// SPDX-License-Identifier: MIT
// The keyword of a statement where it stands: the two-word keywords read with any white space
// between their words, the head of a DO WHILE with its optional label, and the THEN that follows
// an IF condition's parenthesized group. All of it works on masked texts, whose parentheses are
// all code.
#pragma once

#include "syntax/statementKind.h"

#include <cstddef>
#include <string>
#include <string_view>

// The kind of a statement that begins with a keyword of two words written with any white space
// between them (ELSE IF, END IF, END DO, GO TO) or with a DO WHILE head; Other when it does not.
StatementKind twoWordKeywordKind(std::string_view text);

// How many bytes «DO [label][,] WHILE» takes at the start of the text when a "(" follows it
// (after any white space); 0 when the text is no DO WHILE.
std::size_t doWhileHeadLength(std::string_view text);
// The label digits of a DO WHILE head; empty when it has none.
std::string_view doWhileLabel(std::string_view text);

// Index of the ")" that closes the text's first parenthesized group; npos when the group is not
// closed or there is none.
std::size_t firstGroupEnd(std::string_view text);
// True when the text after the first group is THEN alone, letter case and white space ignored.
bool thenFollowsGroup(std::string_view text);
// When THEN follows the first group, removes it (white space before it stays) and returns true.
bool removeThenAfterGroup(std::string& text);

// The statement's own keyword changed or removed where it stands, at the start of the text, in
// any letter case; the rest of the text is left as it is. Each returns false, changing nothing,
// when the text does not begin with the keyword.
bool replaceLeadingKeyword(std::string& text, std::string_view first, std::string_view second,
                           std::string_view replacement);
// Removes the keyword and trims what is left.
bool removeLeadingKeyword(std::string& text, std::string_view first, std::string_view second = {});
// SUBROUTINE where it stands, or else its first whole-word occurrence (after prefix words).
bool removeSubroutineKeyword(std::string& text);
// «DO [label][,] WHILE» becomes «while».
bool replaceDoWhileHead(std::string& text);
