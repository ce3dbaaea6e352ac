// SPDX-License-Identifier: MIT
// The typed rules: in a unit the tree's scan could read, the statements are written as typed
// C++ (the unit's own signature, declarations from its table, 1-based loops, "L10:;" labels);
// every other statement, and every statement of an untyped unit, as the structured C++ forms
// write it.
#pragma once

#include "convert/passState.h"

#include <string>
#include <string_view>
#include <vector>

// The typed policy's dispatch on the statement's kind.
void applyTypedStatementRule(PassState& state);

// At every line of a typed run: the unit the line belongs to, planned when the pass enters it.
void enterTypedLine(PassState& state, std::size_t line);

// Before the statement's rule: what the unit writes ahead of it, answered in state.writes (the
// line saying why a unit is not typed, the head of a main program without PROGRAM, the
// declarations where the specification part ends).
void typedLinesBefore(PassState& state);

// The current statement's call or assignment as the unit's plan wrote it ahead; null when it
// wrote none.
const TypedWrittenText* typedWrittenAhead(const PassState& state);

// The label line of the labelled statement in a typed unit ("L10:;"); false when no jump names
// the label.
bool typedLabelLine(const PassState& state, std::string& line);

// The first line of a typed output.
inline constexpr std::string_view typedHeaderInclude = "#include \"f77cxx.hpp\"";
// The lines after the FileHeader lines of a typed output: the storage of the COMMON blocks
// this file defines.
void typedFileLines(const TypedInput& typed, std::vector<std::string>& lines);
