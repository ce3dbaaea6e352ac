// SPDX-License-Identifier: MIT
// The layout of a finished statement line: indentation and the cutting of long lines; the
// finishing of its text comes from the rules' layer.
#pragma once

#include "convert/options.h"
#include "convert/statementFinishing.h"
#include "syntax/statementKind.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct PassState;
struct PassOutput;

// Number of characters of IndentString repeated IndentLength x level times, without building it.
std::int64_t indentationSize(const ConversionOptions& options, int level);
// Longest indentation that is built; a longer one gives the empty text and fails the file.
inline constexpr std::int64_t maxIndentationCharacters = std::int64_t(1) << 26;
// The indentation as a new string; empty when the product is below 1 or the text too large.
std::string indentation(const ConversionOptions& options, int level);

// Writes the finished text of the state's statement, cut into lines no longer than
// MaxLineLength unless the rule asked for noWrap.
void writeStatementLine(PassOutput& out, const PassState& state, std::string_view text);
