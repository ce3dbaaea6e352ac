// SPDX-License-Identifier: MIT
// Whether a statement text reads as an assignment.
#pragma once

#include <string_view>

// True when the text reads as an assignment (a name, at most two parenthesized groups, "=" and
// a right-hand side without a top-level comma); such a statement is never a keyword statement.
bool isAssignment(std::string_view text);
// The same answer from the scan alone, which reads the name and parentheses first and so does
// not turn away a text without "=" at once.
bool scansAsAssignment(std::string_view text);
