// SPDX-License-Identifier: MIT
// The typed rules of the statement kinds, which the typed dispatch chooses, and what they share
// with it.
#pragma once

#include "convert/passState.h"

#include <string>
#include <string_view>

// Labels and jumps in typed units: "L10:;" and "goto L10;".
inline constexpr std::string_view typedLabelPrefix = "L";

// The tree and the unit of the current statement.
TypedScope typedScopeOf(const PassState& state);
bool isTypedHeaderKind(StatementKind kind);
// A masked FORTRAN piece typed by typedFinish, trimmed.
std::string typedPiece(std::string_view masked, const TypedScope& scope);
// The rule wrote C++ around typed pieces: finishing only spaces it and writes its constants.
void finished(PassState& state, std::string text);

// PROGRAM, SUBROUTINE, FUNCTION and BLOCK DATA.
void typedUnitRule(PassState& state);
// END; afterReturn: the statement before it was a RETURN in the unit's own block.
void typedEndRule(PassState& state, bool afterReturn);
void typedReturnRule(PassState& state);
// An assignment, a call, STOP, EXIT and CYCLE.
void typedStatementRule(PassState& state);
void typedIfRule(PassState& state);
void typedElseIfRule(PassState& state);
void typedDoWhileRule(PassState& state);
void typedDoRule(PassState& state);
void typedGotoRule(PassState& state);
