// SPDX-License-Identifier: MIT
// The rules of StructuredBlocks. Every block that opens a brace is pushed on the pass's stack;
// a closing statement closes only the block it belongs to, and a block left open by the source
// is closed by END, by the next unit or at the end of the file, and recorded there.
#include "convert/structuredRules.h"

#include "convert/cxxFormsJumps.h"
#include "convert/ifConditions.h"
#include "convert/loopHead.h"
#include "convert/options.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "convert/structuredBlocks.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "syntax/statementKeyword.h"

namespace {

using K = StatementKind;

std::string applyRuleTo(PassState& state, RuleDispatch rule, std::string text) {
    std::swap(state.statementText, text);
    rule(state);
    std::swap(state.statementText, text);
    return text;
}

std::string functionReturn(const PassState& state, std::string_view name) {
    std::string text = "return ";
    text.append(name);
    text += state.options.EndOfStatement;
    return text;
}

void structuredIfRule(PassState& state) {
    std::string& text = state.statementText;
    if (state.options.CxxForms != 0) {
        if (std::optional<std::string> form = arithmeticIfForm(text, jumpSpelling(state.options))) {
            text = std::move(*form);
            return;
        }
    }
    const std::size_t groupEnd = firstGroupEnd(text);
    if (groupEnd == std::string::npos) {
        convertCondition(text);
        return;
    }
    if (thenFollowsGroup(text)) {
        convertCondition(text);
        removeThenAfterGroup(text);
        openBlock(state, BlockType::If);
        return;
    }
    std::string statement(trimmedView(std::string_view(text).substr(groupEnd + 1)));
    text.resize(groupEnd + 1);
    convertCondition(text);
    std::string converted = convertIfStatement(state, std::move(statement));
    // A statement that escaped its own words leaves the condition to be escaped here.
    if (state.writes.reservedWordsEscaped)
        escapeReservedWords(text);
    text += ' ';
    text += converted;
}

void structuredElseIfRule(PassState& state) {
    if (innermostIs(state, BlockType::If))
        convertElseIf(state);
    else
        keepAsCommentRule(state);
}

void structuredElseRule(PassState& state) {
    if (innermostIs(state, BlockType::If))
        elseRule(state);
    else
        keepAsCommentRule(state);
}

// END IF and END DO: close the innermost block when it is theirs, else stay as "//" lines.
void closeOwnBlockRule(PassState& state, bool innermostIsOwn) {
    if (!innermostIsOwn) {
        keepAsCommentRule(state);
        return;
    }
    state.openBlocks.pop_back();
    closeBlockRule(state);
}

void structuredDoRule(PassState& state) {
    openBlock(state, BlockType::Do, doTerminalLabel(state.statementText));
    state.scratch.clear();
    appendDoLoopHead(state.scratch, state.statementText, loopIndexing(state.options),
                     state.options.EndOfStatement);
    state.statementText.swap(state.scratch);
}

void structuredDoWhileRule(PassState& state) {
    // A labelled DO WHILE closes at its label, as a DO does.
    const std::string label(doTerminalLabel(state.statementText));
    doWhileRule(state);
    pushBlock(state, BlockType::DoWhile, label);
}

void structuredContinueRule(PassState& state) {
    const OpenBlock* block = innermost(state);
    if (block && (block->type == BlockType::Do || block->type == BlockType::DoWhile) &&
        !block->label.empty() && labelsEqual(block->label, state.statementLabel)) {
        state.openBlocks.pop_back();
        --state.indentLevel;
        state.statementText = "}";
        return;
    }
    prependText(state.statementText, "//");
    state.writes.statementConverted = false;
}

void structuredReturnRule(PassState& state) {
    const std::string_view name = innermostFunctionName(state);
    if (name.empty())
        returnRule(state);
    else
        state.statementText = functionReturn(state, name);
}

} // namespace

std::string convertIfStatement(PassState& state, std::string statement) {
    switch (statementTextKind(statement, state.policy.dialect)) {
    case K::Return: {
        const std::string_view name = innermostFunctionName(state);
        return name.empty() ? applyRuleTo(state, returnRule, std::move(statement))
                            : functionReturn(state, name);
    }
    case K::Call:
        return applyRuleTo(state, callRule, std::move(statement));
    case K::Goto:
        return applyRuleTo(state, gotoRule, std::move(statement));
    case K::Other:
        // An arithmetic IF's labels are no statement.
        if (statement[0] >= '0' && statement[0] <= '9')
            return statement;
        convertLogicalOperators(statement);
        statement += state.options.EndOfStatement;
        return statement;
    default:
        return statement;
    }
}

void applyStructuredStatementRule(PassState& state) {
    switch (state.currentKind) {
    case K::Program:
    case K::Subroutine:
    case K::Function:
    case K::BlockData:
        unitRule(state);
        break;
    case K::End:
        closeUnitRule(state);
        break;
    case K::If:
        structuredIfRule(state);
        break;
    case K::ElseIf:
        structuredElseIfRule(state);
        break;
    case K::Else:
        structuredElseRule(state);
        break;
    case K::EndIf:
        closeOwnBlockRule(state, innermostIs(state, BlockType::If));
        break;
    case K::Do:
        structuredDoRule(state);
        break;
    case K::DoWhile:
        structuredDoWhileRule(state);
        break;
    case K::EndDo:
        closeOwnBlockRule(state, innermostIs(state, BlockType::Do) ||
                                     innermostIs(state, BlockType::DoWhile));
        break;
    case K::Continue:
        structuredContinueRule(state);
        break;
    case K::Return:
        structuredReturnRule(state);
        break;
    default:
        applyStatementRule(state);
        break;
    }
}

void closeTerminatedLoops(PassState& state) {
    while ((innermostIs(state, BlockType::Do) || innermostIs(state, BlockType::DoWhile)) &&
           !state.openBlocks.back().label.empty() &&
           labelsEqual(state.openBlocks.back().label, state.statementLabel))
        closeBlock(state);
}

void closeBlocksAtEndOfInput(PassState& state) {
    const std::int64_t last = std::int64_t(state.sourceLines.size());
    // An open unit ends as its END would end it: the blocks inside it close, its late
    // declarations are written inside it, then it closes.
    std::size_t unit = state.openBlocks.size();
    while (unit > 0 && state.openBlocks[unit - 1].type != BlockType::Unit)
        --unit;
    if (unit > 0) {
        while (state.openBlocks.size() > unit)
            forceClose(state, CloseCause::EndOfFile, last);
        state.writes.pendingDeclarations();
    }
    while (!state.openBlocks.empty())
        forceClose(state, CloseCause::EndOfFile, last);
}
