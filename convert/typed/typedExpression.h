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
// already in C, logical constants dotted or already true/false. Marks stay, in their order, and
// so do the blanks between tokens; C++ words the rules wrote (if, for, int) are left alone.
// - A name is written in the unit's spelling (a procedure in its signature's); NAME(...) is an
//   element of an array as it stands, a substring S(I:J) as S(I,J), a statement function or a
//   call, or an intrinsic in its typed form (std::abs, std::max or f77::max, f77::mod, int(...)).
// - A call passes each argument as the callee's signature takes it: an element or a scalar
//   variable to an array dummy by its address (&A(J,J), &X), an expression, a number or a
//   PARAMETER to a written dummy as f77::tmp(...), a whole array to a scalar dummy as its first
//   element, anything else as it is. A dummy procedure takes them as the unit's header says.
// - A real constant keeps FORTRAN's precision (0.1f); a D exponent becomes e (double).
// - X**N is f77::pow(X,N) for an INTEGER exponent, else std::pow; chains nest to the right.
// - A concatenation A // B // C is f77::cat(A,B,C), a CHARACTER value of its own.
// - Operators are written in C, parenthesized where C binds otherwise (.NOT. over a
//   comparison, .EQV. below .OR.) or where g++ -Wall asks for it (&& within ||).
void typedFinish(std::string& masked, const TypedScope& scope);

// typedFinish for a FORTRAN text with its constants (a bound, a PARAMETER value): the C++
// text, constants written as C++ literals.
std::string typedCode(std::string_view fortranText, const TypedScope& scope);

// Whether typedFinish can write the masked code text as C++ that compiles; a statement it
// refuses is kept as a "//" line. False for one holding an array section (A(1:3), which some
// FORTRAN 77 compilers accepted), an array intrinsic of later FORTRAN (MAXLOC), or an intrinsic
// named by INTRINSIC passed as an argument. A concatenation A // B is written f77::cat(A,B).
// With ahead, also what typedFinish writes for the text, when it can write it: written, or
// unchanged when it leaves the text as it is.
// With names, the places of the text's name tokens go there when it can be written.
bool typedCanWrite(std::string_view masked, const TypedScope& scope,
                   TypedWrittenText* ahead = nullptr, TypedNamePlaces* names = nullptr);

// The type of a masked FORTRAN expression of the scope's unit.
TypedType typedExpressionType(std::string_view masked, const TypedScope& scope);
