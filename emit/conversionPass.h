// SPDX-License-Identifier: MIT
// The conversion pass over the lines of one source file, in memory; the file layer wraps it.
#pragma once

#include "convert/blockStack.h"
#include "convert/options.h"
#include "convert/typed/typedInput.h"
#include "emit/lineOrigins.h"
#include "emit/lineSink.h"
#include "emit/statementRecord.h"

#include <string>
#include <string_view>
#include <vector>

struct PassState;
struct PassOutput;

// Runs the pass over state.sourceLines under state.options, writing the FileHeader lines and
// then every output line to out. False when an output line would be too large to hold in
// memory.
bool runPass(PassState& state, PassOutput& out);

// The pass on the bytes of a file under options; writes to sink. False as for runPass. records
// and forcedCloses, when given, receive what became of every statement and the blocks closed
// where the source does not close them; origins, where each output line came from. typed, with
// options.TypedUnits set, is the tree and this file's scan: the typed mode writes the file (it
// implies StructuredBlocks and CxxForms); nullptr, or TypedUnits off, leaves it off.
bool convertText(std::string_view bytes, const ConversionOptions& options, LineSink& sink,
                 std::vector<StatementRecord>* records = nullptr,
                 std::vector<ForcedClose>* forcedCloses = nullptr, LineOrigins* origins = nullptr,
                 const TypedInput* typed = nullptr);
