// The conversion pass over the lines of one source file, in memory; convertFile wraps it with
// the file I/O.
#pragma once

#include "passState.h"

#include <QString>
#include <QStringList>
#include <vector>

// The lines of an 8-bit text: a line ends at LF or CR LF; a last line without a line end is a
// line; a lone CR is an ordinary character.
std::vector<QStringView> splitSourceLines(QStringView text);

// Runs the pass over state.sourceLines, writing the FileHeader lines and then every output
// line to state.output. False when an output line would be too large to hold in memory.
bool runPass(PassState& state);

// The pass on lines in memory; returns the output lines, FileHeader lines first.
QStringList convertLines(const QStringList& lines);

// The pass on a whole decoded text; writes to sink. False as for runPass.
bool convertText(QStringView text, LineSink& sink, std::vector<StatementRecord>* records = nullptr);

void flushPendingDeclarations(PassState& state);
QString finishStatement(StatementKind kind, QString text, int level);
void writeStatementLine(PassState& state);
