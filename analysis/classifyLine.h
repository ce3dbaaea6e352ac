// Reads one fixed-form source line into label, continuation flag and statement text, and names
// the statement by its leading keyword.
#pragma once

#include "statementKind.h"

#include <string>
#include <string_view>

// What the classifier makes of a line. The texts are views into the line, or into the caller's
// expansion buffer when the line holds tabs; they live as long as both.
struct LineClass {
    StatementKind kind = StatementKind::Blank;
    bool continuation = false;
    std::string_view text;
    std::string_view label;
};

// expansion is a work buffer for lines with tabs; its earlier content is overwritten.
LineClass classifyLine(std::string_view line, std::string& expansion);

// What the joining of continuation lines needs to know of a later line, found without the
// keyword tests; always agrees with classifyLine.
enum class LineShape { Comment, Continuation, Initial };
LineShape lineShape(std::string_view line, std::string& expansion);

// True when the text reads as an assignment (a name, at most two parenthesized groups, "=" and
// a right-hand side without a top-level comma); such a statement is never a keyword statement.
bool isAssignment(std::string_view text);
