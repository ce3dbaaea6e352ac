// SPDX-License-Identifier: MIT
// The rules and pass steps of StructuredBlocks: a stack of open blocks decides what each
// closing statement closes, so the output's braces follow the FORTRAN structure.
#pragma once

#include "convert/passState.h"

#include <string>

// The mode's dispatch: its own rules for the block and unit statements, the usual rule of
// every other kind.
void applyStructuredStatementRule(PassState& state);

// A unit header: closes what is still open and opens the unit's block.
void unitRule(PassState& state);
// END: closes the innermost unit with every block it still holds.
void closeUnitRule(PassState& state);

// After joining: a header split over continuation lines takes its kind from the joined text.
void reclassifyJoinedHeader(PassState& state);
// After a labelled statement that opened no brace: closes the DO loops that end on it.
void closeTerminatedLoops(PassState& state);
// At the end of the input: closes every block still open.
void closeBlocksAtEndOfInput(PassState& state);

// The converted text of the statement of a one-line IF, by that statement's own kind.
std::string convertIfStatement(PassState& state, std::string statement);
