// SPDX-License-Identifier: MIT
// COMPLEX in typed C++: complex constants, the intrinsics that take complex arguments, and the
// operands of mixed arithmetic converted as FORTRAN converts them, so that std::complex
// computes what gfortran computes.
#pragma once

#include "convert/typed/exprWriter.h"
#include "convert/typed/typedTable.h"
#include "syntax/expressionTokens.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A complex constant "( RE, IM )": its type and the tokens of its two parts.
struct ComplexConstant {
    TypedType type = TypedType::Implicit; // Implicit: the bracket is no complex constant
    std::size_t realBegin = 0;
    std::size_t realEnd = 0;
    std::size_t imagBegin = 0;
    std::size_t imagEnd = 0;
};

// The complex constant bracketed by tokens[open] and tokens[close] (a "(" that follows no
// name): two parts, each a signed integer or real constant or a PARAMETER name of the unit.
// Double complex when either part is double precision.
ComplexConstant complexConstantAt(const std::vector<Token>& tokens, std::string_view text,
                                  const TypedUnit& unit, std::size_t open, std::size_t close);

// How an intrinsic is written for its arguments' types when they make it a complex one (ABS of
// a complex is its modulus, DBLE its real part): cxxName(ARGS), inside cast(...) when a cast is
// given, of type result.
struct ComplexIntrinsicForm {
    std::string_view cxxName;
    std::string_view cast;
    TypedType result = TypedType::Implicit;
};
bool complexIntrinsicForm(std::string_view upperName, const std::vector<TypedType>& argumentTypes,
                          ComplexIntrinsicForm& form);

// For a C operator + - * / == != of which an operand is complex: the other operand, when it is
// an integer, a real or a complex of less precision, converted to the complex type of the
// operation (FORTRAN converts it so; std::complex takes no int, and a real operand would skip
// the products and sums with its zero imaginary part that change signed zeros).
void convertComplexOperands(std::string_view cOperator, TypedExpressionWriter::Piece& left,
                            TypedExpressionWriter::Piece& right);

// A complex value assigned to an integer or real variable of the type: FORTRAN assigns its real
// part (converted as C++ converts it).
void assignComplexTo(TypedType target, TypedExpressionWriter::Piece& value);

// The runtime function of BASE**N for an integer N: f77::pow, or for a complex base and an
// exponent that is no integer constant f77::libraryPow, which multiplies as FORTRAN's run-time
// library does (gfortran computes a constant power inline, a variable one by its library, and
// their signed zeros differ).
std::string_view integerPowerFunction(const TypedExpressionWriter::Piece& base,
                                      const TypedExpressionWriter::Piece& exponent);

// False for a complex PARAMETER's C++ value that operates on values (CONE + CONE, -CONE):
// std::complex's operators are constant expressions only from C++20, so it is declared const.
bool constantComplexValue(TypedType type, std::string_view cxxValue);

// True when the operator is a division of complex operands (converted already): it is written
// f77::div(A,B), which divides as gfortran does; std::complex's operator / rounds otherwise.
bool isComplexDivision(std::string_view cOperator, const TypedExpressionWriter::Piece& left,
                       const TypedExpressionWriter::Piece& right);
