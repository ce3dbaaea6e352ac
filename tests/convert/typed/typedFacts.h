// SPDX-License-Identifier: MIT
// One-line descriptions of what the typed scan and tree know of units, names, calls and loops,
// so that the suites compare tables of short texts.
#pragma once

#include "convert/typed/typedTable.h"

#include <string>

// Turns scan results into one-line texts built from left to right in a fixed order. typeFacts
// supplies the short type code that unitFacts, nameFacts and callFacts embed, while loopFacts
// prints no type. In unitFacts and nameFacts, optional facts leave no trace when they are empty or
// false, so an expected text must match the pieces present, their order and their spacing exactly.
inline std::string typeFacts(TypedType type) {
    switch (type) {
    case TypedType::Implicit:
        return "Implicit";
    case TypedType::Integer:
        return "I";
    case TypedType::Real:
        return "R";
    case TypedType::Double:
        return "D";
    case TypedType::Logical:
        return "L";
    case TypedType::Character:
        return "C";
    case TypedType::Complex:
        return "Z";
    case TypedType::DoubleComplex:
        return "ZZ";
    default:
        return "None";
    }
}

// "Function F(X,Y) -> D 0..2 [reason]"
inline std::string unitFacts(const TypedUnit& unit) {
    // Indexed by the numeric value of the kind, so the order here must follow UnitKind; a kind
    // past the fourth would read beyond the table.
    static const char* const kinds[] = {"Program", "Subroutine", "Function", "BlockData"};
    std::string out = kinds[int(unit.kind)];
    out += ' ' + unit.name + '(';
    for (std::size_t d = 0; d < unit.dummies.size(); ++d)
        out += (d ? "," : "") + unit.dummies[d];
    out += ')';
    if (unit.kind == UnitKind::Function) {
        out += " -> " + typeFacts(unit.resultType);
        if (!unit.resultCharLength.empty())
            out += '*' + unit.resultCharLength;
    }
    out += ' ' + std::to_string(unit.firstLine) + ".." + std::to_string(unit.lastLine);
    if (!unit.untypedReason.empty())
        out += " [" + unit.untypedReason + ']';
    return out;
}

// "A D(LDA,*) arg2 written ref"
inline std::string nameFacts(const TypedUnit& unit, const TypedName& name) {
    std::string out = name.spelling + ' ' + typeFacts(unit.typeOf(name));
    // Brackets set the length off from the bounds that may follow: length 8 with bound 10 reads
    // "C*[8](10)".
    if (!name.charLength.empty())
        out += "*[" + name.charLength + ']';
    if (!name.bounds.empty()) {
        out += '(';
        // A lower bound is printed only when it was given, so lower 0 with upper N reads "(0:N)"
        // and upper N alone reads "(N)".
        for (std::size_t b = 0; b < name.bounds.size(); ++b) {
            out += b ? "," : "";
            if (!name.bounds[b].lower.empty())
                out += name.bounds[b].lower + ':';
            out += name.bounds[b].upper;
        }
        out += ')';
    }
    // Position 0 counts as an argument and prints "arg0"; only a negative position leaves the
    // piece out.
    if (name.argument >= 0)
        out += " arg" + std::to_string(name.argument);
    if (name.isParameter)
        out += " =" + name.parameterValue;
    if (name.external)
        out += " external";
    if (name.intrinsic)
        out += " intrinsic";
    if (!name.common.empty())
        out += " common " + name.common + '#' + std::to_string(name.commonPosition);
    if (name.saved)
        out += " saved";
    if (!name.dataValues.empty())
        out += " data{" + name.dataValues + '}';
    // Arguments X and Y with body X+Y read " sf(X,Y)=X+Y"; without arguments the parentheses stay,
    // empty.
    if (name.statementFunction) {
        out += " sf(";
        for (std::size_t a = 0; a < name.statementFunctionArguments.size(); ++a)
            out += (a ? "," : "") + name.statementFunctionArguments[a];
        out += ")=" + name.statementFunctionBody;
    }
    if (name.written)
        out += " written";
    if (name.referenced)
        out += " ref";
    if (name.calledAsFunction)
        out += " calledAsFunction";
    if (name.calledAsSubroutine)
        out += " calledAsSubroutine";
    return out;
}

// "SUB S @11: Name:A:D Element:A:D Constant:C"
inline std::string callFacts(const TypedCall& call) {
    // The same rule as for unit kinds: the order must follow the numeric values of the actual's
    // form.
    static const char* const forms[] = {"Name", "Element", "Substring", "Constant", "Expression"};
    std::string out =
        call.callee + (call.subroutine ? " S @" : " F @") + std::to_string(call.line) + ':';
    for (const TypedActual& actual : call.actuals) {
        out += ' ';
        out += forms[int(actual.form)];
        // An actual without a name, such as a constant, shrinks to form and type, as in
        // "Constant:C".
        if (!actual.name.empty())
            out += ':' + actual.name;
        out += ':' + typeFacts(actual.type);
    }
    return out;
}

// "@1..3 J bounds(N) written-in-body:0 used-after:0"
inline std::string loopFacts(const LoopFacts& loop) {
    std::string out = '@' + std::to_string(loop.line) + ".." + std::to_string(loop.lastLine) + ' ' +
                      loop.variable + " bounds(";
    for (std::size_t b = 0; b < loop.boundNames.size(); ++b)
        out += (b ? "," : "") + loop.boundNames[b];
    // Both flags are printed even when false, as 0 or 1, so a loop text has the same shape in each
    // case.
    out += ") written-in-body:" + std::to_string(int(loop.boundsWrittenInBody)) +
           " used-after:" + std::to_string(int(loop.variableUsedAfter));
    return out;
}
