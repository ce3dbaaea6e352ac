// SPDX-License-Identifier: MIT
// The C++ forms of FORTRAN's label jumps (CxxForms): label lines that hold a statement, the
// arithmetic IF as a chain of ifs, the computed GO TO as a switch.
#pragma once

#include "convert/options.h"

#include <optional>
#include <string>
#include <string_view>

// How a jump is spelled: "goto " + gotoLabel + label + endOfStatement, as the GO TO rule writes.
struct JumpSpelling {
    std::string_view gotoLabel;
    std::string_view endOfStatement;
};
inline JumpSpelling jumpSpelling(const ConversionOptions& options) {
    return {options.GotoLabel, options.EndOfStatement};
}

// What follows GotoLabel and the label on a label line: with CxxForms an empty statement, since
// C++ needs a statement after a label and a "}" may follow.
inline constexpr std::string_view plainLabelEnd = ":";
inline constexpr std::string_view cxxFormsLabelEnd = ": ;";

// How often the form of an arithmetic IF reads its expression: once in each test, or once
// whatever the labels (an expression that calls a function is called once, as FORTRAN does).
enum class ArithmeticIfValue { ReadByEachTest, ReadOnce };
// The name the form that reads the expression once keeps its value in.
inline constexpr std::string_view arithmeticIfValueName = "f77_value";

// "IF (E) L1, L2, L3" as "if ( E < 0 ) goto L1; else if ( E == 0 ) goto L2; else goto L3;",
// equal labels merged, E trimmed and its operators converted; nothing when the statement is no
// arithmetic IF. code is the statement text from its IF on, character constants masked.
// ReadOnce: three labels test the value kept once ("if ( const auto f77_value = E; f77_value
// < 0 ) ..."), and one label still reads E ("static_cast<void>( E ); goto L1;").
std::optional<std::string>
arithmeticIfForm(std::string_view code, const JumpSpelling& jump,
                 ArithmeticIfValue value = ArithmeticIfValue::ReadByEachTest);

// "GO TO (L1, ..., Ln)[,] E" as "switch ( E ) { case 1: goto L1; ... case n: goto Ln; }";
// nothing when the statement is no computed GO TO.
std::optional<std::string> computedGotoForm(std::string_view code, const JumpSpelling& jump);
