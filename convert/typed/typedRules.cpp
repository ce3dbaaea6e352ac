// SPDX-License-Identifier: MIT
// The typed mode's dispatch and its steps in the pass. Specification statements stay "//" lines
// where they stand: the declarations come from the unit's table, ahead of the unit's first
// executable statement.
#include "convert/typed/typedRules.h"

#include "convert/typed/typedRulesKinds.h"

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

} // namespace

// Routes one statement to the rule for its kind. Outside a typed unit the structured rules do the
// whole job and nothing below runs, so the plan is touched only for lines that belong to a typed
// unit.
void applyTypedStatementRule(PassState& state) {
    if (!state.inTypedUnit()) {
        applyStructuredStatementRule(state);
        return;
    }
    // The FORTRAN names that are C++ words are escaped before any rule writes C++ words.
    escapeReservedWords(state.statementText);
    state.writes.reservedWordsEscaped = true;
    TypedUnitPlan& plan = state.typedPlan;
    // The flag is read before it is cleared, since END needs to know whether a RETURN came just
    // before it. A blank line keeps it: RETURN, blank, END still counts as END after RETURN, while
    // a comment line between them clears it.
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
        // Set after the rule has run, because it depends on that rule's typedFinished. A RETURN
        // inside an IF or DO doesn't count: there the innermost block is not the unit.
        plan.afterReturn = innermostIs(state, BlockType::Unit) && state.writes.typedFinished;
        break;
    case K::Goto:
        typedGotoRule(state);
        break;
    case K::Call:
    case K::Other:
        typedStatementRule(state);
        break;
    // The structured form of these serves as the typed one, so the statement is marked finished
    // here.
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
        keepAsCommentRule(state);
        break;
    }
}

// Makes the plan once, on the first line of each unit; later lines of the same unit return early.
// Between units the old plan stays, so state.typedUnit must be checked before the plan is relied
// on.
void enterTypedLine(PassState& state, std::size_t line) {
    state.findTypedUnit(line);
    const TypedUnit* unit = state.typedUnit;
    if (!unit || unit == state.typedPlan.unit)
        return;
    if (unit->untypedReason.empty()) {
        state.typedPlan = planTypedUnit(state.typed->tree, *unit, state.policy.dialect);
    } else {
        // Recording the unit in an otherwise empty plan stops the next line from resetting it,
        // which would write the reason again.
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
        if (!isTypedHeaderKind(state.currentKind) && unit->kind == UnitKind::Program) {
            // A main program without PROGRAM begins at its first statement.
            state.writes.indentedLine(state.indentLevel, "int main()");
            // The unit block is pushed as well as the brace written, so that innermostIs sees this
            // main program as a unit.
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
    appendTypedDeclarations(typedScopeOf(state), plan, lines);
    for (const std::string& line : lines)
        state.writes.indentedLine(state.indentLevel, line);
}

const TypedWrittenText* typedWrittenAhead(const PassState& state) {
    const std::vector<TypedUnitPlan::Statement>& planned = state.typedPlan.statements;
    const auto it = std::lower_bound(
        planned.begin(), planned.end(), state.current,
        [](const TypedUnitPlan::Statement& s, std::size_t line) { return s.line < line; });
    if (it == planned.end() || it->line != state.current || it->written.masked.empty())
        return nullptr;
    return &it->written;
}

bool typedLabelLine(const PassState& state, std::string& line) {
    const std::string_view label = typedLabel(state.statementLabel);
    if (state.typedPlan.jumpTargets.count(std::string(label)) == 0)
        return false;
    // The empty statement after the colon lets the label stand right before a closing brace or a
    // declaration.
    line.assign(typedLabelPrefix).append(label).append(":;");
    return true;
}

void typedFileLines(const TypedInput& typed, std::vector<std::string>& lines) {
    std::vector<const TypedCommon*> defined;
    for (const auto& [name, common] : typed.tree.commons) {
        if (common.definingFile == typed.file.path && typedCommonDeclared(common))
            defined.push_back(&common);
    }
    // Sorting by name makes the order of the definitions independent of how the tree stores its
    // blocks.
    std::sort(defined.begin(), defined.end(),
              [](const TypedCommon* a, const TypedCommon* b) { return a->name < b->name; });
    for (const TypedCommon* common : defined)
        lines.push_back(typedCommonDefinition(typed.tree, *common));
}
