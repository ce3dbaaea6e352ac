// SPDX-License-Identifier: MIT
// Operations that finish a statement line: indentation, punctuation spacing, escaping of C++
// reserved words and the cutting of long lines.
#pragma once

#include "convert/options.h"
#include "syntax/statementKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct PassState;

inline constexpr std::array<std::string_view, 32> reservedWordTable = {
    "auto",    "break",  "case",      "char",     "class",    "const",  "default",  "delete",
    "double",  "enum",   "extern",    "float",    "friend",   "int",    "long",     "new",
    "private", "public", "protected", "register", "short",    "signed", "sizeof",   "static",
    "struct",  "switch", "typedef",   "union",    "unsigned", "void",   "volatile", "virtual",
};

// Number of characters of IndentString repeated IndentLength x level times, without building it.
std::int64_t indentationSize(const ConversionOptions& options, int level);
// Longest indentation that is built; a longer one gives the empty text and fails the file.
inline constexpr std::int64_t maxIndentationCharacters = std::int64_t(1) << 26;
// The indentation as a new string; empty when the product is below 1 or the text too large.
std::string indentation(const ConversionOptions& options, int level);

// spacePunctuation(prefix + text), appended to out, without building the joined text first.
void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out);
std::string spacePunctuation(std::string_view text);
// Upper-cases, in place, every occurrence of a reserved word that somewhere stands between two
// blanks.
void escapeReservedWords(std::string& text);

// How far before MaxLineLength the search for a break character starts.
inline constexpr int breakSearchBackOff = 15;
// Where a line with no break character in reach is cut, before MaxLineLength.
inline constexpr int fallbackCutBackOff = 5;

// npos when there is none.
std::size_t findBreakChar(const ConversionOptions& options, char c, std::string_view text);
std::string splitLongLine(const ConversionOptions& options, std::string_view text,
                          std::string& rest);
// Where a line of prefix + tail is cut: the position of the last character of the head, as
// splitLongLine would choose it, looking only at the characters that can matter.
std::int64_t breakPosition(const ConversionOptions& options, std::string_view prefix,
                           std::string_view tail);

// The statement finished for writing: the text itself for a comment, otherwise a view of buffer,
// which receives indent + text spaced, quotes replaced and reserved words escaped as the kind
// asks.
std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer);
// Writes the finished text, cut into lines no longer than MaxLineLength unless noWrap is set.
void writeStatementLine(PassState& state, std::string_view text);
