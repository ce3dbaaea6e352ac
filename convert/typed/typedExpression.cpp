// SPDX-License-Identifier: MIT
// Typed C++ for FORTRAN expressions: the entry points over the expression writer.
#include "convert/typed/typedExpression.h"

#include "convert/typed/exprWriter.h"

void typedFinish(std::string& masked, const TypedScope& scope) {
    // Written ahead: the same text of the same unit is written the same.
    if (scope.writtenAhead && scope.writtenAhead->masked == masked) {
        if (!scope.writtenAhead->unchanged)
            masked = scope.writtenAhead->written;
        return;
    }
    const TypedExpressionWriter writer(masked, scope);
    // Most statements need nothing: they are not copied.
    if (!writer.changes())
        return;
    std::string out = writer.written();
    masked.swap(out);
}

bool typedCanWrite(std::string_view masked, const TypedScope& scope, TypedWrittenText* ahead,
                   TypedNamePlaces* names) {
    const TypedExpressionWriter writer(masked, scope);
    if (!writer.writable())
        return false;
    if (names)
        writer.namePlaces(names->places);
    if (ahead) {
        ahead->unchanged = !writer.changes();
        if (!ahead->unchanged)
            ahead->written = writer.written();
    }
    return true;
}

std::string typedCode(std::string_view fortranText, const TypedScope& scope) {
    std::string text(fortranText);
    MaskedConstants constants;
    maskConstants(text, constants);
    typedFinish(text, scope);
    std::string out;
    appendUnmasked(out, text, constants);
    return out;
}

TypedType typedExpressionType(std::string_view masked, const TypedScope& scope) {
    return TypedExpressionWriter(masked, scope).type();
}
