// SPDX-License-Identifier: MIT
// Rules for program-unit headers, block structure, loops, jumps, calls and plain statements.
// Each works on the masked text: only the statement's own keyword is changed where it stands,
// and words only as whole words.
#include "convert/cxxFormsJumps.h"
#include "convert/ifConditions.h"
#include "convert/loopHead.h"
#include "convert/options.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "source/textOps.h"
#include "syntax/statementKeyword.h"

namespace {

// Closes the block before a branch: its "}" stands one level further out.
void closeBranch(PassState& state) {
    --state.indentLevel;
    state.writes.indentedLine(state.indentLevel, "}");
}

void appendCallParentheses(std::string& text) {
    if (text.find('(') == std::string::npos)
        text += "()";
}

// What PROGRAM and SUBROUTINE share once their keyword is gone.
void unitHeaderRule(PassState& state) {
    for (const std::string& line : state.options.ProgramHeader)
        state.writes.line(line);
    appendCallParentheses(state.statementText);
    state.writes.openBraceAfter = true;
}

} // namespace

void programRule(PassState& state) {
    removeLeadingKeyword(state.statementText, "PROGRAM");
    unitHeaderRule(state);
}

void subroutineRule(PassState& state) {
    removeSubroutineKeyword(state.statementText);
    unitHeaderRule(state);
}

void endRule(PassState& state) {
    // Declarations after the declaration section belong to this unit, not the next one.
    state.writes.pendingDeclarations();
    state.statementText = "}";
    --state.indentLevel;
}

void ifRule(PassState& state) {
    std::string& text = state.statementText;
    if (state.options.CxxForms != 0) {
        if (std::optional<std::string> form = arithmeticIfForm(text, jumpSpelling(state.options))) {
            text = std::move(*form);
            return;
        }
    }
    convertCondition(text);
    // A block IF is one whose condition is followed by THEN alone.
    if (removeThenAfterGroup(text))
        state.writes.openBraceAfter = true;
}

void convertElseIf(PassState& state) {
    std::string& text = state.statementText;
    closeBranch(state);
    replaceLeadingKeyword(text, "ELSE", "IF", "else if");
    convertLogicalOperators(text);
    const std::size_t groupEnd = firstGroupEnd(text);
    if (groupEnd != std::string::npos && thenFollowsGroup(text))
        text.resize(groupEnd + 1);
    simplifyInPlace(text);
    state.writes.openBraceAfter = true;
}

void elseIfRule(PassState& state) {
    convertElseIf(state);
}

void elseRule(PassState& state) {
    replaceLeadingKeyword(state.statementText, "ELSE", {}, "else");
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
    state.scratch.clear();
    appendDoLoopHead(state.scratch, state.statementText, loopIndexing(state.options),
                     state.options.EndOfStatement);
    state.statementText.swap(state.scratch);
}

void doWhileRule(PassState& state) {
    std::string& text = state.statementText;
    replaceDoWhileHead(text);
    convertLogicalOperators(text);
    removeThenAfterGroup(text);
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
    replaceLeadingKeyword(state.statementText, "RETURN", {}, "return");
    state.statementText += state.options.EndOfStatement;
}

void callRule(PassState& state) {
    removeLeadingKeyword(state.statementText, "CALL");
    appendCallParentheses(state.statementText);
    state.statementText += state.options.EndOfStatement;
}

void gotoRule(PassState& state) {
    std::string& text = state.statementText;
    if (state.options.CxxForms != 0 && computedGotoForm(text, jumpSpelling(state.options))) {
        // The switch's own words are C++ and must not be escaped: the rule escapes the
        // statement before it builds them.
        escapeReservedWords(text);
        text = *computedGotoForm(text, jumpSpelling(state.options));
        state.writes.reservedWordsEscaped = true;
        return;
    }
    removeLeadingKeyword(text, "GO", "TO");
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
