// SPDX-License-Identifier: MIT
// Rules for program-unit headers, block structure, loops, jumps, calls and plain statements.
// All rewriting is textual: a keyword is also changed inside longer words and constants.
#include "convert/doHeader.h"
#include "convert/ifConditions.h"
#include "convert/options.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "source/textOps.h"

namespace {

// Removes every occurrence of the keyword, letter case ignored, and trims the text in place.
void removeKeyword(std::string& text, std::string_view keyword) {
    replaceAll(text, keyword, "", LetterCase::Ignored);
    const std::string_view core = trimmedView(text);
    const std::size_t begin = std::size_t(core.data() - text.data());
    const std::size_t length = core.size();
    text.erase(0, begin);
    text.resize(length);
}

// Closes the block before a branch: its "}" stands one level further out.
void closeBranch(PassState& state) {
    --state.indentLevel;
    state.writes.indentedLine(state.indentLevel, "}");
}

void appendCallParentheses(std::string& text) {
    if (text.find('(') == std::string::npos)
        text += "()";
}

} // namespace

void programRule(PassState& state) {
    removeKeyword(state.statementText, "program");
    subroutineRule(state);
}

void subroutineRule(PassState& state) {
    removeKeyword(state.statementText, "subroutine");
    for (const std::string& line : state.options.ProgramHeader)
        state.writes.line(line);
    appendCallParentheses(state.statementText);
    state.writes.openBraceAfter = true;
}

void endRule(PassState& state) {
    // Declarations after the declaration section belong to this unit, not the next one.
    state.writes.pendingDeclarations();
    state.statementText = "}";
    --state.indentLevel;
}

void ifRule(PassState& state) {
    std::string& text = state.statementText;
    replaceAll(text, "IF", "if", LetterCase::Exact);
    convertLogicalOperators(text);
    simplifyInPlace(text);
    // The test for THEN and the removal of "then" are the same search, letter case ignored.
    if (replaceAll(text, "then", "", LetterCase::Ignored))
        state.writes.openBraceAfter = true;
}

void convertElseIf(PassState& state, ThenWords then) {
    std::string& text = state.statementText;
    // ELSE IF written with one blank reaches this rule too.
    replaceAll(text, "ELSE IF", "else if", LetterCase::Ignored);
    closeBranch(state);
    convertLogicalOperators(text);
    replaceAll(text, "ELSEIF", "else if", LetterCase::Ignored);
    if (then == ThenWords::Everywhere) {
        replaceAll(text, "then", "", LetterCase::Ignored);
    } else {
        const std::size_t groupEnd = firstGroupEnd(text);
        if (groupEnd != std::string::npos && isThen(std::string_view(text).substr(groupEnd + 1)))
            text.resize(groupEnd + 1);
    }
    simplifyInPlace(text);
    state.writes.openBraceAfter = true;
}

void elseIfRule(PassState& state) {
    convertElseIf(state, ThenWords::Everywhere);
}

void elseRule(PassState& state) {
    replaceAll(state.statementText, "ELSE", "else", LetterCase::Exact);
    closeBranch(state);
    state.writes.openBraceAfter = true;
}

void closeBlockRule(PassState& state) {
    --state.indentLevel;
    state.statementText = "}";
}

void doRule(PassState& state) {
    ++state.openDoCount;
    state.writes.openBraceAfter = true;
    convertDoHeader(state.statementText, state.scratch, state.options);
}

void doWhileRule(PassState& state) {
    std::string& text = state.statementText;
    replaceAll(text, "WHILE", "while", LetterCase::Exact);
    convertLogicalOperators(text);
    replaceAll(text, "then", "", LetterCase::Ignored);
    simplifyInPlace(text);
    state.writes.openBraceAfter = true;
}

void continueRule(PassState& state) {
    if (state.openDoCount > 0) {
        --state.openDoCount;
        --state.indentLevel;
        state.statementText = "}";
    }
    if (containsText(state.statementText, "CONTINUE", LetterCase::Ignored)) {
        prependText(state.statementText, "//");
        state.writes.statementConverted = false;
    }
}

void returnRule(PassState& state) {
    replaceAll(state.statementText, "RETURN", "return", LetterCase::Exact);
    state.statementText += state.options.EndOfStatement;
}

void callRule(PassState& state) {
    removeKeyword(state.statementText, "call");
    appendCallParentheses(state.statementText);
    state.statementText += state.options.EndOfStatement;
}

void gotoRule(PassState& state) {
    std::string& text = state.statementText;
    removeKeyword(text, "goto");
    removeKeyword(text, "go to");
    const std::string& label = state.options.GotoLabel;
    constexpr std::string_view jump = "goto ";
    prependText(text, label);
    prependText(text, jump);
    text += state.options.EndOfStatement;
}

void assignmentRule(PassState& state) {
    std::string& text = state.statementText;
    // Escaped before C type names are inserted, so the inserted names stay lower case.
    escapeReservedWords(text);
    convertTypeNamesToC(text);
    convertLogicalOperators(text);
    text += state.options.EndOfStatement;
}
