// SPDX-License-Identifier: MIT
// Whether a statement text reads as an assignment.
#pragma once

#include <string_view>

// True when the text reads as an assignment (a name, at most two parenthesized groups, "=" and
// a right-hand side without a top-level comma); such a statement is never a keyword statement.
bool isAssignment(std::string_view text);
