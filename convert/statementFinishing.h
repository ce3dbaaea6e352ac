// SPDX-License-Identifier: MIT
// The statement's text finished as its kind asks: punctuation spacing, quotes and reserved
// words.
#pragma once

#include "syntax/statementKind.h"

#include <cstddef>
#include <string>
#include <string_view>

enum class QuoteMarks { Keep, Replace };

// spacePunctuation(prefix + text), appended to out, without building the joined text first.
void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out);
std::string spacePunctuation(std::string_view text);
// Appends text to out with each apostrophe turned into a double quotation mark.
void appendReplacingQuotes(std::string& out, std::string_view text);

// The statement finished for writing: the text itself for a comment, otherwise a view of buffer,
// which receives indent + text spaced, quotes replaced and reserved words escaped as the kind
// asks.
std::string_view finishStatement(StatementKind kind, std::string_view text, std::string_view indent,
                                 std::string& buffer);
