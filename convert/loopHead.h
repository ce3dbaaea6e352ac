// SPDX-License-Identifier: MIT
// Turns the masked text of a counted DO statement into the head of a C for statement that runs
// the same loop: its variable, start, bound and step as written, moved down by one when the
// loops are made zero-based.
#pragma once

#include "convert/options.h"

#include <string>
#include <string_view>

// Zero-based: the loop runs from start - 1 with an exclusive bound (AutoDecIndex non-zero).
enum class LoopIndexing { AsWritten, ZeroBased };

inline LoopIndexing loopIndexing(const ConversionOptions& options) {
    return options.AutoDecIndex != 0 ? LoopIndexing::ZeroBased : LoopIndexing::AsWritten;
}

// «DO [label][,] var = start, end [, step]». A head that does not read that way (no "=", no
// name before it, fewer than two or more than three bounds, an empty bound) is turned into a
// head by the plain reading of its pieces, as the converter has always done.
std::string doLoopHead(std::string_view text, LoopIndexing indexing,
                       std::string_view endOfStatement);
// The pieces of «DO [label][,] var = start, end [, step]», trimmed; readable is false when the
// head does not read that way (then only rest is set: the text after the label).
struct DoHeadPieces {
    std::string_view rest;
    std::string_view variable;
    std::string_view bounds[3]; // start, end and step
    std::size_t boundCount = 0;
    bool readable = false;
};
DoHeadPieces readDoHead(std::string_view text);

// The same appended to out.
void appendDoLoopHead(std::string& out, std::string_view text, LoopIndexing indexing,
                      std::string_view endOfStatement);

// The text of value - 1: an integer folded, a text ending in "+ 1" outside parentheses without
// it, anything else with " - 1" appended.
std::string minusOne(std::string_view value);
