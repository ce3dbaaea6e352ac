// SPDX-License-Identifier: MIT
// The rules of StructuredBlocks. Every block that opens a brace is pushed on the pass's stack;
// a closing statement closes only the block it belongs to, and a block left open by the source
// is closed by END, by the next unit or at the end of the file, and recorded there.
#include "convert/structuredRules.h"

#include "convert/doHeader.h"
#include "convert/options.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "emit/conversionPass.h"
#include "emit/lineFinishing.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "syntax/unitHeader.h"

namespace {

using K = StatementKind;

const OpenBlock* innermost(const PassState& state) {
    return state.openBlocks.empty() ? nullptr : &state.openBlocks.back();
}

bool innermostIs(const PassState& state, BlockType type) {
    const OpenBlock* block = innermost(state);
    return block && block->type == type;
}

std::int64_t currentLineNumber(const PassState& state) {
    return std::int64_t(state.current) + 1;
}

void pushBlock(PassState& state, BlockType type, std::string_view label = {},
               std::string_view functionName = {}) {
    state.openBlocks.push_back(
        {type, std::string(label), std::string(functionName), currentLineNumber(state)});
}

// The rule then sets openBraceAfter; the pass raises the level when it writes the brace.
void openBlock(PassState& state, BlockType type, std::string_view label = {},
               std::string_view functionName = {}) {
    pushBlock(state, type, label, functionName);
    state.openBraceAfter = true;
}

void closeBlock(PassState& state) {
    state.openBlocks.pop_back();
    --state.indentLevel;
    state.writeLine(state.indentation(state.indentLevel), "}");
}

void forceClose(PassState& state, CloseCause cause, std::int64_t line) {
    if (state.forcedCloses) {
        const OpenBlock& block = state.openBlocks.back();
        state.forcedCloses->push_back({block.type, block.openedAt, line, cause});
    }
    closeBlock(state);
}

// Closes blocks until `keep` remain.
void forceCloseDownTo(PassState& state, std::size_t keep, CloseCause cause) {
    while (state.openBlocks.size() > keep)
        forceClose(state, cause, currentLineNumber(state));
}

std::string_view innermostFunctionName(const PassState& state) {
    for (auto it = state.openBlocks.rbegin(); it != state.openBlocks.rend(); ++it) {
        if (it->type == BlockType::Unit)
            return it->functionName;
    }
    return {};
}

// Index of the ")" that closes the text's first parenthesized group; quoted text inside is
// skipped. npos when there is no complete group.
std::size_t firstGroupEnd(std::string_view text) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t i = text.find('(');
    if (i == none)
        return none;
    int depth = 0;
    for (const std::size_t n = text.size(); i < n; ++i) {
        const char c = text[i];
        if (c == '\'' || c == '"') {
            const std::size_t close = text.find(c, i + 1);
            if (close == none)
                return none;
            i = close;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return none;
}

constexpr std::string_view thenWord = "THEN";

// True when the text is THEN, letter case and white space ignored.
bool isThen(std::string_view text) {
    std::size_t matched = 0;
    for (char c : text) {
        if (isWhiteSpace(c))
            continue;
        if (matched == thenWord.size() || foldAscii(c) != thenWord[matched])
            return false;
        ++matched;
    }
    return matched == thenWord.size();
}

// Cuts the final THEN, found backwards over white space; the blank before it stays.
void removeFinalThen(std::string& text) {
    std::size_t wanted = thenWord.size();
    for (std::size_t i = text.size(); i-- > 0 && wanted > 0;) {
        const char c = text[i];
        if (isWhiteSpace(c))
            continue;
        if (foldAscii(c) != thenWord[wanted - 1])
            return;
        if (--wanted == 0)
            text.resize(i);
    }
}

// The IF condition as the usual rule converts it.
void convertCondition(std::string& text) {
    replaceAll(text, "IF", "if", LetterCase::Exact);
    convertLogicalOperators(text);
    simplifyInPlace(text);
}

// Runs a rule on a text of its own and returns what the rule made of it.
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

bool isNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

std::string_view leadingName(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isNameCharacter(text[i]))
        ++i;
    return text.substr(0, i);
}

// The C type of a FUNCTION header: simplified, blanks around "*" removed so that REAL * 8 is
// the table's REAL*8, then rewritten; a type the table does not hold stays as written.
std::string functionType(std::string_view type) {
    std::string text = simplified(type);
    replaceAll(text, " *", "*", LetterCase::Exact);
    replaceAll(text, "* ", "*", LetterCase::Exact);
    convertTypeNamesToC(text);
    return text;
}

void functionRule(PassState& state) {
    std::string& text = state.statementText;
    const UnitHeader header = readUnitHeader(text);
    std::string type = functionType(
        std::string_view(text).substr(header.typeBegin, header.typeEnd - header.typeBegin));
    std::string rest(trimmedView(std::string_view(text).substr(header.nameBegin)));
    const std::string name(leadingName(rest));
    escapeReservedWords(rest);
    if (rest.find('(') == std::string::npos)
        rest += "()";
    for (const std::string& line : state.options.ProgramHeader)
        state.writeLine(line);
    if (!type.empty())
        type += ' ';
    text = type + rest;
    openBlock(state, BlockType::Unit, {}, name);
}

void unitRule(PassState& state) {
    forceCloseDownTo(state, 0, CloseCause::NewUnit);
    switch (state.currentKind) {
    case K::Function:
        functionRule(state);
        return;
    case K::Subroutine: {
        const UnitHeader header = readUnitHeader(state.statementText);
        if (header.kind == K::Subroutine)
            state.statementText.erase(0, header.keywordBegin);
        subroutineRule(state);
        break;
    }
    case K::Program:
        programRule(state);
        break;
    default:
        blockRule(state);
        break;
    }
    pushBlock(state, BlockType::Unit);
}

void closeUnitRule(PassState& state) {
    std::size_t unit = state.openBlocks.size();
    while (unit > 0 && state.openBlocks[unit - 1].type != BlockType::Unit)
        --unit;
    if (unit == 0) {
        forceCloseDownTo(state, 0, CloseCause::End);
        defaultRule(state);
        return;
    }
    forceCloseDownTo(state, unit, CloseCause::End);
    // Declarations after the declaration section belong to this unit, not the next one.
    flushPendingDeclarations(state);
    state.openBlocks.pop_back();
    endRule(state);
}

void structuredIfRule(PassState& state) {
    std::string& text = state.statementText;
    const std::size_t groupEnd = firstGroupEnd(text);
    if (groupEnd == std::string::npos) {
        convertCondition(text);
        return;
    }
    if (isThen(std::string_view(text).substr(groupEnd + 1))) {
        convertCondition(text);
        removeFinalThen(text);
        openBlock(state, BlockType::If);
        return;
    }
    std::string statement(trimmedView(std::string_view(text).substr(groupEnd + 1)));
    text.resize(groupEnd + 1);
    convertCondition(text);
    std::string converted = convertIfStatement(state, std::move(statement));
    text += ' ';
    text += converted;
}

void structuredElseIfRule(PassState& state) {
    if (!innermostIs(state, BlockType::If)) {
        defaultRule(state);
        return;
    }
    std::string& text = state.statementText;
    // ELSE IF written with one blank reaches this rule too.
    replaceAll(text, "ELSE IF", "else if", LetterCase::Ignored);
    --state.indentLevel;
    state.writeLine(state.indentation(state.indentLevel), "}");
    convertLogicalOperators(text);
    replaceAll(text, "ELSEIF", "else if", LetterCase::Ignored);
    const std::size_t groupEnd = firstGroupEnd(text);
    if (groupEnd != std::string::npos && isThen(std::string_view(text).substr(groupEnd + 1)))
        text.resize(groupEnd + 1);
    simplifyInPlace(text);
    state.openBraceAfter = true;
}

void structuredElseRule(PassState& state) {
    if (innermostIs(state, BlockType::If))
        elseRule(state);
    else
        defaultRule(state);
}

// END IF and END DO: close the innermost block when it is theirs, else stay as "//" lines.
void closeOwnBlockRule(PassState& state, bool innermostIsOwn) {
    if (!innermostIsOwn) {
        defaultRule(state);
        return;
    }
    state.openBlocks.pop_back();
    closeBlockRule(state);
}

void structuredDoRule(PassState& state) {
    openBlock(state, BlockType::Do, doTerminalLabel(state.statementText));
    convertDoHeader(state.statementText, state.scratch, state.options);
}

void structuredDoWhileRule(PassState& state) {
    doWhileRule(state);
    pushBlock(state, BlockType::DoWhile);
}

void structuredContinueRule(PassState& state) {
    const OpenBlock* block = innermost(state);
    if (block && block->type == BlockType::Do && !block->label.empty() &&
        labelsEqual(block->label, state.statementLabel)) {
        state.openBlocks.pop_back();
        --state.indentLevel;
        state.statementText = "}";
        return;
    }
    prependText(state.statementText, "//");
    state.statementConverted = false;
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
    switch (statementTextKind(statement, state.blockMode)) {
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
    case K::Block:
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

void reclassifyJoinedHeader(PassState& state) {
    if (state.currentKind != K::Other && state.currentKind != K::Declaration)
        return;
    const StatementKind header = readUnitHeader(state.statementText).kind;
    if (header != K::Other && !isAssignment(state.statementText))
        state.currentKind = header;
}

void keepTrailingComment(PassState& state, std::string_view comment) {
    state.trailingComments += "//";
    state.trailingComments.append(trimmedRightView(comment));
    state.trailingComments += '\n';
}

void writeTrailingComments(PassState& state) {
    std::string_view rest = state.trailingComments;
    const std::string_view indent = state.indentation(state.indentLevel);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        state.writeLine(indent, rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    state.trailingComments.clear();
}

void closeTerminatedLoops(PassState& state) {
    while (innermostIs(state, BlockType::Do) &&
           labelsEqual(state.openBlocks.back().label, state.statementLabel))
        closeBlock(state);
}

void closeBlocksAtEndOfInput(PassState& state) {
    const std::int64_t last = std::int64_t(state.sourceLines.size());
    while (!state.openBlocks.empty())
        forceClose(state, CloseCause::EndOfFile, last);
}
