// SPDX-License-Identifier: MIT
// The typed rules of DO and DO WHILE: the loop's form as the unit's plan chose it, the bounds
// typed where they stand.
#include "convert/typed/typedRulesKinds.h"

#include "convert/loopHead.h"
#include "convert/structuredBlocks.h"
#include "convert/structuredRules.h"
#include "convert/typed/typedRulesForms.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"

void typedDoWhileRule(PassState& state) {
    const std::string masked = state.statementText;
    const std::string label(doWhileLabel(masked));
    const std::size_t head = doWhileHeadLength(masked);
    const TypedIfPieces pieces = readIfPieces(std::string_view(masked).substr(head));
    if (head == 0 || pieces.form == TypedIfPieces::Form::Unread) {
        applyStructuredStatementRule(state);
        return;
    }
    const std::string condition = typedPiece(pieces.condition, typedScopeOf(state));
    pushBlock(state, BlockType::DoWhile, label);
    state.writes.openBraceAfter = true;
    finished(state, "while( " + condition + " )");
}

void typedDoRule(PassState& state) {
    const std::string masked = state.statementText;
    const DoHeadPieces head = readDoHead(masked);
    const auto found = state.typedPlan.loops.find(state.current);
    const TypedLoopForm form =
        found == state.typedPlan.loops.end() ? TypedLoopForm::Unread : found->second;
    if (form == TypedLoopForm::Unread) {
        // A head of no counted form keeps the structured reading, written as it stands.
        openBlock(state, BlockType::Do, doTerminalLabel(masked));
        finished(state, doLoopHead(masked, LoopIndexing::AsWritten, ";"));
        return;
    }
    const TypedScope scope = typedScopeOf(state);
    const TypedName* name = state.typedUnit->find(upperName(head.variable));
    const std::string variable = cxxName(name ? std::string_view(name->spelling) : head.variable);
    const std::string lo = typedPiece(head.bounds[0], scope);
    const std::string hi = typedPiece(head.bounds[1], scope);
    const bool hasStep = head.boundCount == 3;
    const std::string step = hasStep ? typedPiece(head.bounds[2], scope) : std::string("1");
    long long literal = 1;
    const bool literalStep = !hasStep || readLiteralStep(head.bounds[2], literal);
    std::string text;
    switch (form) {
    case TypedLoopForm::Counted:
    case TypedLoopForm::CountedOnVariable: {
        text = "for ( ";
        if (form == TypedLoopForm::Counted)
            text += "int ";
        text += variable + " = " + lo + "; " + variable + (literal < 0 ? " >= " : " <= ") + hi +
                "; " + variable;
        if (literal == 1)
            text += "++";
        else if (literal == -1)
            text += "--";
        else
            text +=
                (literal < 0 ? " -= " : " += ") + std::to_string(literal < 0 ? -literal : literal);
        text += " )";
        break;
    }
    case TypedLoopForm::Range:
        // C++ warns of a loop variable the body never reads.
        text = "for ( ";
        if (state.typedPlan.loopVariableUsed.count(state.current) == 0)
            text += "[[maybe_unused]] ";
        text += "int " + variable + " : f77::range( " + lo + ", " + hi +
                (hasStep ? ", " + step : std::string()) + " ) )";
        break;
    case TypedLoopForm::RangeOnVariable: {
        // The variable starts at lo and steps after every trip, as FORTRAN leaves it: the trip
        // count is fixed at entry.
        if (countMarks(masked) != 0) {
            openBlock(state, BlockType::Do, doTerminalLabel(masked));
            finished(state, doLoopHead(masked, LoopIndexing::AsWritten, ";"));
            return;
        }
        if (lo != variable)
            state.writes.indentedLine(state.indentLevel, variable + " = " + lo + ";");
        const std::string trips = variable + "_trips";
        // A step that is no literal is taken at entry too, for an INTEGER variable (a
        // long long holds its every value).
        const bool heldStep =
            !literalStep && name && state.typedUnit->typeOf(*name) == TypedType::Integer;
        const std::string stepName = variable + "_step";
        text = "for ( long long " + trips + " = f77::range( " + variable + ", " + hi +
               (hasStep ? ", " + step : std::string()) + " ).trips()" +
               (heldStep ? ", " + stepName + " = " + step : std::string()) + "; " + trips +
               " > 0; --" + trips + ", " + variable;
        if (literalStep && literal == 1)
            text += "++";
        else if (literalStep && literal == -1)
            text += "--";
        else
            text += " += " + (heldStep ? stepName : step);
        text += " )";
        break;
    }
    case TypedLoopForm::Unread:
        break;
    }
    openBlock(state, BlockType::Do, doTerminalLabel(masked));
    finished(state, std::move(text));
}
