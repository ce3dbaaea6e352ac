// SPDX-License-Identifier: MIT
// Recognition of the keyword that begins a statement text or a "#" directive, from the keywords
// of the statement kind table.
#pragma once

#include "syntax/statementKind.h"

#include <string_view>

// The kind of the longest keyword of a statement that the text begins with, letter case
// ignored; Other when none. The text is not empty.
StatementKind keywordKind(std::string_view text);

// The kind of a directive by the text after its "#"; PpOther when no directive keyword begins it.
StatementKind directiveKind(std::string_view directive);
