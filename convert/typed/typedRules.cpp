// SPDX-License-Identifier: MIT
// The typed rules. A rule that builds C++ around FORTRAN expressions (IF, DO, GO TO) types each
// expression itself with typedFinish and marks the statement finished; an assignment or a call
// is typed whole by the statement's finishing. Specification statements stay "//" lines where
// they stand: the declarations come from the unit's table, ahead of its first executable
// statement.
#include "convert/typed/typedRules.h"

#include "convert/cxxFormsJumps.h"
#include "convert/reservedWords.h"
#include "convert/statementRules.h"
#include "convert/structuredBlocks.h"
#include "convert/structuredRules.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/typedDeclarations.h"
#include "convert/typed/typedExpression.h"
#include "convert/typed/typedRulesForms.h"
#include "source/textOps.h"
#include "syntax/assignment.h"
#include "syntax/classifyLine.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"

#include <algorithm>

namespace {

using K = StatementKind;

// Jumps in typed units: "goto L10;".
constexpr std::string_view typedLabelPrefix = "L";
constexpr JumpSpelling typedJump{typedLabelPrefix, ";"};

TypedScope scopeOf(const PassState& state) {
    return {state.typed->tree, *state.typedUnit};
}

// What the current statement is, as the plan read it when it read it as the same kind.
TypedStatement plannedStatement(const PassState& state, std::string_view masked, bool beforeCode) {
    const std::vector<TypedUnitPlan::Statement>& planned = state.typedPlan.statements;
    const auto it = std::lower_bound(
        planned.begin(), planned.end(), state.current,
        [](const TypedUnitPlan::Statement& s, std::size_t line) { return s.line < line; });
    if (it != planned.end() && it->line == state.current && it->kind == state.currentKind)
        return it->what;
    return typedStatement(state.currentKind, masked, scopeOf(state), state.policy.dialect,
                          beforeCode);
}

std::string typedPiece(std::string_view masked, const TypedScope& scope) {
    std::string piece(trimmedView(masked));
    typedFinish(piece, scope);
    return piece;
}

bool isHeaderKind(StatementKind kind) {
    return kind == K::Program || kind == K::Subroutine || kind == K::Function ||
           kind == K::BlockData;
}

// The rule wrote C++ around typed pieces: finishing only spaces it and writes its constants.
void finished(PassState& state, std::string text) {
    state.statementText = std::move(text);
    state.writes.typedFinished = true;
}

void keep(PassState& state) {
    keepAsCommentRule(state);
}

std::string jumpTo(std::string_view label) {
    std::string text = "goto ";
    text.append(typedLabelPrefix).append(label).append(";");
    return text;
}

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

// The statement of a logical IF, or a statement of its own, as typed text; false when it has
// no typed form. firstPiece: the statement's first constant among the pieces of the whole.
bool typedSimpleStatement(PassState& state, StatementKind kind, std::string_view masked,
                          std::size_t firstPiece, std::string& out) {
    // The callers found it to be code already (a logical IF is code only when its statement is).
    const TypedScope scope = scopeOf(state);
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
            // A STOP code or text is kept for the person; the program stops all the same.
            if (!rest.empty()) {
                std::string kept = "//";
                appendUnmasked(kept, masked, state.constants, firstPiece);
                state.writes.indentedLine(state.indentLevel, kept);
            }
            out = "std::exit( 0 );";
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
void typedStatementRule(PassState& state) {
    const bool beforeCode = state.current < state.typedPlan.declarationsLine;
    const std::string_view text = state.statementText;
    const TypedStatement what = plannedStatement(state, text, beforeCode);
    if (what != TypedStatement::Code) {
        keep(state);
        return;
    }
    // STOP, EXIT and CYCLE.
    if (state.currentKind == K::Other && !isAssignment(text)) {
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
    const TypedScope scope = scopeOf(state);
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
        std::optional<std::string> form = arithmeticIfForm(text, typedJump);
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
    const std::string condition = typedPiece(pieces.condition, scopeOf(state));
    --state.indentLevel;
    state.writes.indentedLine(state.indentLevel, "}");
    state.writes.openBraceAfter = true;
    finished(state, "else if( " + condition + " )");
}

void typedDoWhileRule(PassState& state) {
    const std::string masked = state.statementText;
    const std::string label(doWhileLabel(masked));
    const std::size_t head = doWhileHeadLength(masked);
    const TypedIfPieces pieces = readIfPieces(std::string_view(masked).substr(head));
    if (head == 0 || pieces.form == TypedIfPieces::Form::Unread) {
        applyStructuredStatementRule(state);
        return;
    }
    const std::string condition = typedPiece(pieces.condition, scopeOf(state));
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
    const TypedScope scope = scopeOf(state);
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

void typedGotoRule(PassState& state) {
    std::string text;
    if (plannedStatement(state, state.statementText, false) != TypedStatement::Code ||
        !typedSimpleStatement(state, K::Goto, state.statementText, 0, text)) {
        keep(state);
        return;
    }
    finished(state, std::move(text));
}

} // namespace

void applyTypedStatementRule(PassState& state) {
    if (!state.inTypedUnit()) {
        applyStructuredStatementRule(state);
        return;
    }
    // The FORTRAN names that are C++ words are escaped before any rule writes C++ words.
    escapeReservedWords(state.statementText);
    state.writes.reservedWordsEscaped = true;
    TypedUnitPlan& plan = state.typedPlan;
    const bool afterReturn = plan.afterReturn;
    if (state.currentKind != K::Blank)
        plan.afterReturn = false;
    switch (state.currentKind) {
    case K::Program:
    case K::Subroutine:
    case K::Function:
    case K::BlockData:
        typedUnitRule(state);
        break;
    case K::End:
        typedEndRule(state, afterReturn);
        break;
    case K::If:
        typedIfRule(state);
        break;
    case K::ElseIf:
        typedElseIfRule(state);
        break;
    case K::Do:
        typedDoRule(state);
        break;
    case K::DoWhile:
        typedDoWhileRule(state);
        break;
    case K::Return:
        typedReturnRule(state);
        plan.afterReturn = innermostIs(state, BlockType::Unit) && state.writes.typedFinished;
        break;
    case K::Goto:
        typedGotoRule(state);
        break;
    case K::Call:
    case K::Other:
        typedStatementRule(state);
        break;
    case K::Else:
    case K::EndIf:
    case K::EndDo:
    case K::Continue:
        applyStructuredStatementRule(state);
        state.writes.typedFinished = true;
        break;
    case K::Comment:
    case K::Blank:
    case K::LabelOnly:
    case K::PpInclude:
    case K::PpDefine:
    case K::PpIfdef:
    case K::PpEndif:
        applyStatementRule(state);
        break;
    default:
        // Specification statements, input and output, FORMAT and what has no typed form.
        keep(state);
        break;
    }
}

void enterTypedLine(PassState& state, std::size_t line) {
    state.findTypedUnit(line);
    const TypedUnit* unit = state.typedUnit;
    if (!unit || unit == state.typedPlan.unit)
        return;
    if (unit->untypedReason.empty()) {
        state.typedPlan =
            planTypedUnit(state.typed->tree, *unit, state.sourceLines, state.policy.dialect);
    } else {
        state.typedPlan = TypedUnitPlan();
        state.typedPlan.unit = unit;
    }
}

void typedLinesBefore(PassState& state) {
    const TypedUnit* unit = state.typedUnit;
    if (!unit)
        return;
    TypedUnitPlan& plan = state.typedPlan;
    if (!plan.headerWritten) {
        plan.headerWritten = true;
        if (!unit->untypedReason.empty()) {
            state.writes.line("// f77cxx: not typed: " + unit->untypedReason);
            return;
        }
        if (!isHeaderKind(state.currentKind) && unit->kind == UnitKind::Program) {
            // A main program without PROGRAM begins at its first statement.
            state.writes.indentedLine(state.indentLevel, "int main()");
            state.writes.indentedLine(state.indentLevel, "{");
            pushBlock(state, BlockType::Unit);
            ++state.indentLevel;
        }
    }
    if (!unit->untypedReason.empty() || plan.declarationsWritten ||
        state.current < plan.declarationsLine || unit->kind == UnitKind::BlockData)
        return;
    plan.declarationsWritten = true;
    std::vector<std::string> lines;
    appendTypedDeclarations(scopeOf(state), plan, lines);
    for (const std::string& line : lines)
        state.writes.indentedLine(state.indentLevel, line);
}

bool typedLabelLine(const PassState& state, std::string& line) {
    const std::string_view label = typedLabel(state.statementLabel);
    if (state.typedPlan.jumpTargets.count(std::string(label)) == 0)
        return false;
    line.assign(typedLabelPrefix).append(label).append(":;");
    return true;
}

void typedFileLines(const TypedInput& typed, std::vector<std::string>& lines) {
    std::vector<const TypedCommon*> defined;
    for (const auto& [name, common] : typed.tree.commons) {
        if (common.definingFile == typed.file.path && typedCommonDeclared(common))
            defined.push_back(&common);
    }
    std::sort(defined.begin(), defined.end(),
              [](const TypedCommon* a, const TypedCommon* b) { return a->name < b->name; });
    for (const TypedCommon* common : defined)
        lines.push_back(typedCommonDefinition(typed.tree, *common));
}
