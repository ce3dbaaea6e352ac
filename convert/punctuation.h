// SPDX-License-Identifier: MIT
// Punctuation spacing of statement texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum class QuoteMarks { Keep, Replace };

// spacePunctuation(prefix + text), appended to out, without building the joined text first.
void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out);
std::string spacePunctuation(std::string_view text);
// indent + text spaced, written into out from position start (out grows as needed); apostrophes
// become double quotation marks with QuoteMarks::Replace. Returns the end of what was written.
std::size_t spacePunctuationInto(std::string_view indent, std::string_view text, std::string& out,
                                 std::size_t start, QuoteMarks quotes);
// Appends text to out with each apostrophe turned into a double quotation mark.
void appendReplacingQuotes(std::string& out, std::string_view text);
