// SPDX-License-Identifier: MIT
// The statement rules, chosen by one dispatch on the statement's kind.
#pragma once

#include "convert/passState.h"

void applyStatementRule(PassState& state);

// Rules of the pass itself.
void commentRule(PassState& state);
// A statement no rule converts: kept whole as a "//" line.
void keepAsCommentRule(PassState& state);

// Program units, blocks, loops, jumps, calls and plain statements.
void programRule(PassState& state);
void subroutineRule(PassState& state);
void endRule(PassState& state);
void ifRule(PassState& state);
void elseIfRule(PassState& state);
// ELSE IF: closes the branch before it and opens its own; only the THEN right after the
// condition goes.
void convertElseIf(PassState& state);
void elseRule(PassState& state);
void closeBlockRule(PassState& state);
void doRule(PassState& state);
void doWhileRule(PassState& state);
void continueRule(PassState& state);
void returnRule(PassState& state);
void callRule(PassState& state);
void gotoRule(PassState& state);
// Other: an assignment, or a statement that no keyword names; written as a C statement.
void assignmentRule(PassState& state);

// Declarations, PARAMETER constants, COMMON blocks, include lines and BLOCK DATA.
void declarationRule(PassState& state);
void parameterRule(PassState& state);
void commonRule(PassState& state);
void ppIncludeRule(PassState& state);
void blockDataRule(PassState& state);
