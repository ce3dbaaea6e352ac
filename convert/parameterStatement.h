// SPDX-License-Identifier: MIT
// A PARAMETER statement read as its list of NAME = VALUE assignments, and the "#define" line
// that each assignment becomes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct ParameterAssignment {
    std::string_view name;  // as written, letter case kept
    std::string_view value; // as written, trimmed
};

// The assignments of a PARAMETER statement's text (keyword first, continuation lines joined), in
// order. False, with no assignment kept, when the text is not a parenthesized list of
// NAME = VALUE items: such a statement defines nothing and stays only as its "//" line.
bool readParameterAssignments(std::string_view text, std::vector<ParameterAssignment>& out);

// Blanks between a "#define" name and its parenthesized value.
inline constexpr std::size_t defineValueGap = 33;

// The "#define" line of one assignment before it is finished: "#define  NAME", the gap and
// "(VALUE)"; the caller spaces and escapes it like any statement. Replaces out.
void defineLine(const ParameterAssignment& assignment, std::string& out);
