// SPDX-License-Identifier: MIT
// The typed rules of the statement kinds. A rule that builds C++ around FORTRAN expressions
// (IF, DO, GO TO) types each expression itself with typedFinish and marks the statement
// finished; an assignment or a call is typed whole by the statement's finishing.
#include "convert/typed/typedRulesKinds.h"

#include "convert/cxxFormsJumps.h"
#include "convert/statementRules.h"
#include "convert/structuredBlocks.h"
#include "convert/structuredRules.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/typedDeclarationsParts.h"
#include "convert/typed/typedExpression.h"
#include "convert/typed/typedRules.h"
#include "convert/typed/typedRulesForms.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/classifyLine.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"

#include <algorithm>
#include <optional>

using K = StatementKind;

TypedScope typedScopeOf(const PassState& state) {
    return {state.typed->tree, *state.typedUnit};
}

bool isTypedHeaderKind(StatementKind kind) {
    return kind == K::Program || kind == K::Subroutine || kind == K::Function ||
           kind == K::BlockData;
}

std::string typedPiece(std::string_view masked, const TypedScope& scope) {
    std::string piece(trimmedView(masked));
    typedFinish(piece, scope);
    return piece;
}

void finished(PassState& state, std::string text) {
    state.statementText = std::move(text);
    state.writes.typedFinished = true;
}

namespace {

// Jumps in typed units: "goto L10;".
constexpr JumpSpelling typedJump{typedLabelPrefix, ";"};

// The plan's reading of the current statement, when it read it as the same kind.
const TypedUnitPlan::Statement* plannedEntry(const PassState& state) {
    const std::vector<TypedUnitPlan::Statement>& planned = state.typedPlan.statements;
    const auto it = std::lower_bound(
        planned.begin(), planned.end(), state.current,
        [](const TypedUnitPlan::Statement& s, std::size_t line) { return s.line < line; });
    if (it != planned.end() && it->line == state.current && it->kind == state.currentKind)
        return &*it;
    return nullptr;
}

// What the current statement is, as the plan read it when it read it as the same kind.
TypedStatement plannedStatement(const PassState& state, std::string_view masked, bool beforeCode) {
    if (const TypedUnitPlan::Statement* planned = plannedEntry(state))
        return planned->what;
    return typedStatement(state.currentKind, masked, typedScopeOf(state), state.policy.dialect,
                          beforeCode);
}

void keep(PassState& state) {
    keepAsCommentRule(state);
}

std::string jumpTo(std::string_view label) {
    std::string text = "goto ";
    text.append(typedLabelPrefix).append(label).append(";");
    return text;
}

std::string returnText(const PassState& state) {
    const TypedUnit& unit = *state.typedUnit;
    switch (unit.kind) {
    case UnitKind::Function: {
        std::string text = "return ";
        text.append(typedResultName(unit)).append(";");
        return text;
    }
    case UnitKind::Program:
        return "return 0;";
    default:
        return "return;";
    }
}

// The statement of a logical IF, or a statement of its own, as typed text; false when it has

// no typed form. firstPiece: the statement's first constant among the pieces of the whole.

bool typedSimpleStatement(PassState& state, StatementKind kind, std::string_view masked,
                          std::size_t firstPiece, std::string& out) {
    // The callers found it to be code already (a logical IF is code only when its statement is).
    const TypedScope scope = typedScopeOf(state);
    switch (kind) {
    case K::Call:
        out = typedPiece(typedCallText(masked), scope);
        return true;
    case K::Return: {
        std::string text(masked);
        removeLeadingKeyword(text, "RETURN");
        if (!trimmedView(text).empty())
            return false;
        out = returnText(state);
        return true;
    }
    case K::Goto: {
        std::string_view label;
        TypedComputedGoto computed;
        if (readGoto(masked, label, computed) == TypedGotoForm::Label) {
            out = jumpTo(label);
            return true;
        }
        std::string list = "GO TO (";
        for (std::size_t i = 0; i < computed.labels.size(); ++i) {
            if (i > 0)
                list += ", ";
            list.append(computed.labels[i]);
        }
        // FORTRAN takes the integer part of a real selector; C++ switches on integers only.
        const TypedType selector = typedExpressionType(computed.expression, scope);
        const bool integral = selector == TypedType::Integer || selector == TypedType::Implicit;
        const std::string expression = typedPiece(computed.expression, scope);
        list += ") " + (integral ? expression : "int( " + expression + " )");
        std::optional<std::string> form = computedGotoForm(list, typedJump);
        if (!form)
            return false;
        out = std::move(*form);
        return true;
    }
    case K::Other: {
        std::string_view rest;
        if (readStop(masked, rest)) {
            // A STOP code or text is kept for the person; the program stops all the same, with
            // a numeric code as its exit status, as a FORTRAN program's is.
            if (!rest.empty()) {
                std::string kept = "//";
                appendUnmasked(kept, masked, state.constants, firstPiece);
                state.writes.indentedLine(state.indentLevel, kept);
            }
            const std::string_view code = trimmedView(rest);
            std::size_t first = 0;
            while (first + 1 < code.size() && code[first] == '0')
                ++first;
            const bool numeric = isAllDigits(code) && code.size() - first <= 5;
            out = "std::exit( ";
            out += numeric ? code.substr(first) : std::string_view("0");
            out += " );";
            return true;
        }
        if (const std::string_view jump = loopJump(masked); !jump.empty()) {
            out = jump;
            return true;
        }
        out = typedPiece(typedAssignmentText(masked), scope);
        return true;
    }
    default:
        return false;
    }
}

// Statements that typed finishing writes whole (an assignment, a call), STOP, EXIT and CYCLE.

} // namespace

void typedUnitRule(PassState& state) {
    const TypedUnit& unit = *state.typedUnit;
    forceCloseDownTo(state, 0, CloseCause::NewUnit);
    if (unit.kind == UnitKind::BlockData) {
        // Its DATA initialize COMMON storage, which its defining output holds: the unit itself
        // has no code.
        keep(state);
        return;
    }
    for (const std::string& line : state.options.ProgramHeader)
        state.writes.line(line);
    std::string head;
    std::string function;
    if (unit.kind == UnitKind::Program) {
        head = "int main()";
    } else if (const TypedSignature* signature = state.typed->tree.signature(unit.name)) {
        head = typedPrototype(*signature, &unit);
    } else {
        head = (unit.kind == UnitKind::Function ? "int " : "void ") + unit.spelling + "()";
    }
    if (unit.kind == UnitKind::Function)
        function = typedResultName(unit);
    openBlock(state, BlockType::Unit, {}, function);
    finished(state, std::move(head));
}

void typedEndRule(PassState& state, bool afterReturn) {
    const TypedUnit& unit = *state.typedUnit;
    if (unit.kind == UnitKind::BlockData) {
        keep(state);
        return;
    }
    closeUnitRule(state);
    state.writes.typedFinished = true;
    if (unit.kind != UnitKind::Function)
        return;
    // The value is returned before the "}", after the label a jump to the END reaches.
    std::string label;
    const bool labelled = !state.statementLabel.empty() && typedLabelLine(state, label);
    if (labelled)
        state.writes.line(label);
    if (afterReturn && !labelled) {
        state.writes.indentedLine(state.indentLevel, "}");
        state.writes.withheld = true;
        return;
    }
    std::string text = "return ";
    text.append(typedResultName(unit)).append(";");
    state.writes.indentedLine(state.indentLevel + 1, text);
    state.writes.indentedLine(state.indentLevel, "}");
    state.writes.withheld = true;
}

void typedReturnRule(PassState& state) {
    std::string text(state.statementText);
    removeLeadingKeyword(text, "RETURN");
    // An alternate return has no C++ form.
    if (!trimmedView(text).empty()) {
        keep(state);
        return;
    }
    finished(state, returnText(state));
}

void typedStatementRule(PassState& state) {
    const bool beforeCode = state.current < state.typedPlan.declarationsLine;
    const std::string_view text = state.statementText;
    const TypedStatement what = plannedStatement(state, text, beforeCode);
    if (what != TypedStatement::Code) {
        keep(state);
        return;
    }
    // STOP, EXIT and CYCLE: the plan wrote ahead the assignments it found to be code.
    const TypedUnitPlan::Statement* planned = plannedEntry(state);
    const bool assignment = planned ? !planned->written.masked.empty() : isAssignment(text);
    if (state.currentKind == K::Other && !assignment) {
        std::string out;
        typedSimpleStatement(state, K::Other, text, 0, out);
        finished(state, std::move(out));
        return;
    }
    // Finishing types it.
    state.statementText =
        state.currentKind == K::Call ? typedCallText(text) : typedAssignmentText(text);
}

void typedIfRule(PassState& state) {
    const TypedScope scope = typedScopeOf(state);
    const std::string masked = state.statementText;
    if (plannedStatement(state, masked, false) != TypedStatement::Code) {
        keep(state);
        return;
    }
    const TypedIfPieces pieces = readIfPieces(masked);
    const std::string condition = typedPiece(pieces.condition, scope);
    switch (pieces.form) {
    case TypedIfPieces::Form::Block:
        openBlock(state, BlockType::If);
        finished(state, "if( " + condition + " )");
        return;
    case TypedIfPieces::Form::Arithmetic: {
        std::vector<std::string_view> labels;
        readLabelList(pieces.statement, labels);
        std::string text = "IF (" + condition + ") ";
        for (std::size_t i = 0; i < labels.size(); ++i) {
            if (i > 0)
                text += ", ";
            text.append(labels[i]);
        }
        // An expression that calls a function (or reads an element) is read once, so that the
        // function runs once, as in FORTRAN.
        std::optional<std::string> form =
            arithmeticIfForm(text, typedJump,
                             callsFunction(condition) ? ArithmeticIfValue::ReadOnce
                                                      : ArithmeticIfValue::ReadByEachTest);
        if (!form) {
            keep(state);
            return;
        }
        finished(state, std::move(*form));
        return;
    }
    case TypedIfPieces::Form::OneLine: {
        std::string statement;
        const StatementKind inner = statementTextKind(pieces.statement, state.policy.dialect);
        const std::size_t firstPiece = countMarks(std::string_view(masked).substr(
            0, std::size_t(pieces.statement.data() - masked.data())));
        if (!typedSimpleStatement(state, inner, pieces.statement, firstPiece, statement)) {
            keep(state);
            return;
        }
        finished(state, "if( " + condition + " ) " + statement);
        return;
    }
    case TypedIfPieces::Form::Unread:
        keep(state);
        return;
    }
}

void typedElseIfRule(PassState& state) {
    if (!innermostIs(state, BlockType::If)) {
        keep(state);
        return;
    }
    const TypedIfPieces pieces = readIfPieces(state.statementText);
    if (pieces.form == TypedIfPieces::Form::Unread) {
        keep(state);
        return;
    }
    const std::string condition = typedPiece(pieces.condition, typedScopeOf(state));
    --state.indentLevel;
    state.writes.indentedLine(state.indentLevel, "}");
    state.writes.openBraceAfter = true;
    finished(state, "else if( " + condition + " )");
}

void typedGotoRule(PassState& state) {
    std::string text;
    if (plannedStatement(state, state.statementText, false) != TypedStatement::Code ||
        !typedSimpleStatement(state, K::Goto, state.statementText, 0, text)) {
        keep(state);
        return;
    }
    finished(state, std::move(text));
}
