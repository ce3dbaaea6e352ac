// SPDX-License-Identifier: MIT
// Typed C++ for FORTRAN expressions: names in the unit's spelling, the arguments of calls
// passed as the callee takes them, real constants in FORTRAN's precision, powers, intrinsics
// and substrings in their C++ forms.
#pragma once

#include "convert/typed/typedTable.h"
#include "syntax/maskedText.h"

#include <string>
#include <string_view>

// Rewrites, in place, a masked code text of the scope's unit: FORTRAN names, operators dotted or
// already in C, logical constants dotted or already true/false. Marks stay, in their order.
void typedFinish(std::string& masked, const TypedScope& scope);

// typedFinish for a FORTRAN text with its constants (a bound, a PARAMETER value): the C++
// text, constants written as C++ literals.
std::string typedCode(std::string_view fortranText, const TypedScope& scope);

// Whether typedFinish can write the masked code text as C++ that compiles; a statement it
// refuses is kept as a "//" line. False for one holding FORTRAN's concatenation operator "//",
// or an array section (A(1:3), which some FORTRAN 77 compilers accepted).
bool typedCanWrite(std::string_view masked, const TypedScope& scope);

// The type of a masked FORTRAN expression of the scope's unit.
TypedType typedExpressionType(std::string_view masked, const TypedScope& scope);
