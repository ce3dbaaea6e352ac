// SPDX-License-Identifier: MIT
// The kind of a statement text or a "#" directive by the keyword or type it begins with.
#pragma once

#include "syntax/lineDialect.h"
#include "syntax/statementKind.h"

#include <string_view>

// The kind of a non-empty statement text of an initial line: its type or keyword, a unit header
// when the dialect reads typed ones, and Other for an assignment whatever it begins with.
StatementKind statementKindOf(std::string_view text, LineDialect dialect);

// The kind of a directive by the text after its "#"; PpOther when no directive keyword begins it.
StatementKind directiveKind(std::string_view directive);
