// SPDX-License-Identifier: MIT
// How the typed rules read a statement of a typed unit, shared by the rules and by the plan
// made of the unit before it is written, so that both agree on what becomes C++ code and what
// stays a "//" line, which labels are jumped to and how each DO loop is written.
#pragma once

#include "convert/loopHead.h"
#include "convert/typed/typedRulesState.h"
#include "syntax/lineDialect.h"
#include "syntax/statementKind.h"

#include <string>
#include <string_view>
#include <vector>

// The pieces of an IF statement's masked text: the condition inside its parentheses and what
// follows them, trimmed.
struct TypedIfPieces {
    enum class Form { Block, Arithmetic, OneLine, Unread };
    Form form = Form::Unread;
    std::string_view condition;
    std::string_view statement; // OneLine: the statement; Arithmetic: the labels
};
TypedIfPieces readIfPieces(std::string_view masked);

// The labels of an arithmetic IF ("10, 20, 30") or of a computed GO TO's list, each without its
// leading zeros; false when one is no label.
bool readLabelList(std::string_view text, std::vector<std::string_view>& labels);

// The pieces of a computed GO TO: its labels and the expression after the list.
struct TypedComputedGoto {
    std::vector<std::string_view> labels;
    std::string_view expression;
};
// GO TO's text after its keyword: a label, a computed GO TO, or neither (an assigned GO TO).
enum class TypedGotoForm { Label, Computed, Unread };
TypedGotoForm readGoto(std::string_view masked, std::string_view& label,
                       TypedComputedGoto& computed);

// What the statement of a kind is in a typed unit.
enum class TypedStatement {
    Specification, // a "//" line where it stands; the declarations come from the unit's table
    Code,          // C++ code
    Kept,          // a "//" line: no C++ form (input and output, FORMAT, an assigned GO TO, ...)
};
// masked: the statement's text, continuation lines joined, constants masked. A statement of
// the specification part (beforeCode) that reads as an assignment to a statement function is a
// specification; scope decides whether typedFinish can write a call or an assignment. With
// ahead, a call or an assignment that is code is written ahead there, as finishing will write it.
// With names too, the places of the names of a call or an assignment that is code go there.
TypedStatement typedStatement(StatementKind kind, std::string_view masked, const TypedScope& scope,
                              LineDialect dialect, bool beforeCode,
                              TypedWrittenText* ahead = nullptr, TypedNamePlaces* names = nullptr);

// The text of a CALL statement as finishing types it: "NAME( ... );".
std::string typedCallText(std::string_view masked);
// The text of an assignment as finishing types it.
std::string typedAssignmentText(std::string_view masked);
// EXIT and CYCLE without a construct name: the C++ statement, "break;" or "continue;"; empty
// for any other text.
std::string_view loopJump(std::string_view masked);
// STOP: true for a statement STOP, its code or text in rest.
bool readStop(std::string_view masked, std::string_view& rest);

// An assignment NAME(ARGS) = BODY whose NAME is a statement function of the unit.
bool isStatementFunctionStatement(std::string_view masked, const TypedUnit& unit);

// The form of the DO loop at line with head pieces, by the unit's loop facts.
TypedLoopForm typedLoopForm(const DoHeadPieces& head, const TypedUnit& unit, std::size_t line);
// An integer literal, optionally signed; value stores it.
bool readLiteralStep(std::string_view text, long long& value);

// A name as the C++ code writes it: its spelling, a C++ reserved word (new, int) in upper case
// as the statements' finishing writes it.
std::string cxxName(std::string_view spelling);
// A FUNCTION's result as the code names it: the spelling of its name in the unit.
std::string typedResultName(const TypedUnit& unit);

// The upper-case form of a name.
std::string upperName(std::string_view name);
