// SPDX-License-Identifier: MIT
// Reads one fixed-form source line into label, continuation flag and statement text, and names
// the statement by its leading keyword.
#pragma once

#include "syntax/assignment.h"
#include "syntax/lineDialect.h"
#include "syntax/statementKind.h"

#include <optional>
#include <string>
#include <string_view>

// What the classifier makes of a line. The texts are views into the line, or into the caller's
// expansion buffer when the line holds tabs; they live as long as both.
struct LineClass {
    StatementKind kind = StatementKind::Blank;
    bool continuation = false;
    std::string_view text;
    std::string_view label;
    // With "!" comments: what follows the "!" that ends the statement text, when there is one;
    // the one search for "!" serves the pass too.
    std::optional<std::string_view> trailingComment;
};

// expansion is a work buffer for lines with tabs; its earlier content is overwritten.
LineClass classifyLine(std::string_view line, std::string& expansion,
                       LineDialect dialect = LineDialect());

// What the joining of continuation lines needs to know of a later line, found without the
// keyword tests; always agrees with classifyLine.
enum class LineShape { Comment, Continuation, Initial };
LineShape lineShape(std::string_view line, std::string& expansion,
                    LineDialect dialect = LineDialect());

// The kind of a statement text alone (no label, no layout), as for an initial line.
StatementKind statementTextKind(std::string_view text, LineDialect dialect);
