// SPDX-License-Identifier: MIT
// Typed C++ for FORTRAN expressions.
#include "convert/typed/typedExpression.h"

void typedFinish(std::string&, const TypedScope&) {}

std::string typedCode(std::string_view fortranText, const TypedScope&) {
    std::string text(fortranText);
    MaskedConstants constants;
    maskConstants(text, constants);
    std::string out;
    appendUnmasked(out, text, constants);
    return out;
}

bool typedCanWrite(std::string_view, const TypedScope&) {
    return true;
}

TypedType typedExpressionType(std::string_view, const TypedScope&) {
    return TypedType::Implicit;
}
