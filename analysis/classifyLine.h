// Reads one fixed-form source line into label, continuation flag and statement text, and names
// the statement by its leading keyword.
#pragma once

#include "statementKind.h"

#include <QString>
#include <QStringView>

StatementKind classifyLine(QString line, QString& statementText, QString& label,
                           bool& continuation);

// The same classification without building the texts, for look-ahead over later lines.
StatementKind classifyLineKind(QStringView line, bool& continuation);

// What the joining of continuation lines needs to know of a later line, found without the
// keyword tests; always agrees with classifyLine.
enum class LineShape { Comment, Continuation, Initial };
LineShape lineShape(QStringView line);

// The statement text alone, as classifyLine would hand it back.
StatementKind classifyLineView(QStringView line, QString* statementText, QString* label,
                               bool& continuation);

// True when the text reads as an assignment (a name, at most two parenthesized groups, "=" and
// a right-hand side without a top-level comma); such a statement is never a keyword statement.
bool isAssignment(QStringView text);
