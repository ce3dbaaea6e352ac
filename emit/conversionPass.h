// SPDX-License-Identifier: MIT
// The conversion pass over the lines of one source file, in memory; the file layer wraps it.
#pragma once

#include "convert/blockStack.h"
#include "emit/lineSink.h"
#include "emit/statementRecord.h"

#include <string>
#include <string_view>
#include <vector>

struct PassState;

// Runs the pass over state.sourceLines, writing the FileHeader lines and then every output
// line to state.output. False when an output line would be too large to hold in memory.
bool runPass(PassState& state);

// The pass on a whole text of the file's bytes; writes to sink. False as for runPass.
// forcedCloses, when given, receives the blocks closed where the source does not close them.
bool convertText(std::string_view text, LineSink& sink,
                 std::vector<StatementRecord>* records = nullptr,
                 std::vector<ForcedClose>* forcedCloses = nullptr);

// Writes the pending declarations between two empty lines and empties the list.
void flushPendingDeclarations(PassState& state);

// The pass on lines in memory; returns the output lines, FileHeader lines first.
std::vector<std::string> convertLines(const std::vector<std::string>& lines);
