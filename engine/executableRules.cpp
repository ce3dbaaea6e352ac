// Rules for program-unit headers, block structure, loops, jumps, calls and plain statements.
// All rewriting is textual: a keyword is also changed inside longer words and constants.
#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"
#include "../rewrite/doHeader.h"
#include "../rewrite/rewriteTables.h"
#include "lineFinishing.h"
#include "statementRules.h"

namespace {

// Trims after removing, so the blank that followed the keyword does not stay in front of the name.
void removeKeyword(QString& text, QStringView keyword) {
    replaceAll(text, keyword, u"", true);
    text = trimmed(text);
}

// Closes the block before a branch and writes its "}" one level further out.
void closeBranch(PassState& state) {
    --state.indentLevel;
    state.writeLine(indentation(state.indentLevel), u"}");
}

} // namespace

// Only the keyword differs from a subroutine: "program main" becomes "main", then subroutineRule
// makes it "main()" and asks for the brace.
void programRule(PassState& state) {
    removeKeyword(state.statementText, u"program");
    subroutineRule(state);
}

void subroutineRule(PassState& state) {
    removeKeyword(state.statementText, u"subroutine");
    // These lines are written at once, so they come out ahead of the unit's own line, which
    // runPass writes after the rule.
    for (const QString& line : std::as_const(conversionSettings.ProgramHeader))
        state.writeLine(line);
    if (!state.statementText.contains(u'('))
        state.statementText += QStringLiteral("()");
    state.openBraceAfter = true;
}

void endRule(PassState& state) {
    state.statementText = QStringLiteral("}");
    // Lowered here, before runPass indents the text, so the "}" lines up with the unit's header.
    --state.indentLevel;
}

void ifRule(PassState& state) {
    QString& text = state.statementText;
    replaceAll(text, u"IF", u"if", false);
    text = convertLogicalOperators(std::move(text));
    simplifyInPlace(text);
    // THEN tells a block IF from one with its statement on the same line. Only the block form gets
    // a brace and a deeper level, which a later rule has to close again.
    if (containsText(text, u"THEN", true)) {
        replaceAll(text, u"then", u"", true);
        state.openBraceAfter = true;
    }
}

void elseIfRule(PassState& state) {
    QString& text = state.statementText;
    // ELSE IF written with one blank reaches this rule too.
    replaceAll(text, u"ELSE IF", u"else if", true);
    // The level falls by one here and rises again with the new brace. From level 2, the "}", the
    // "else if" and the "{" all stand at level 1, and the branch body is back at 2.
    closeBranch(state);
    text = convertLogicalOperators(std::move(text));
    replaceAll(text, u"ELSEIF", u"else if", true);
    replaceAll(text, u"then", u"", true);
    simplifyInPlace(text);
    state.openBraceAfter = true;
}

// Moves the level as elseIfRule does, so the depth is the same after the line as before it.
void elseRule(PassState& state) {
    replaceAll(state.statementText, u"ELSE", u"else", false);
    closeBranch(state);
    state.openBraceAfter = true;
}

void closeBlockRule(PassState& state) {
    --state.indentLevel;
    state.statementText = QStringLiteral("}");
}

void doRule(PassState& state) {
    // Counted so that continueRule can tell a CONTINUE that ends a loop from one that stands
    // alone.
    ++state.openDoCount;
    state.openBraceAfter = true;
    state.statementText = convertDoHeader(std::move(state.statementText));
}

// Does not add to openDoCount, so this loop gives a later CONTINUE nothing to close.
void doWhileRule(PassState& state) {
    QString& text = state.statementText;
    replaceAll(text, u"WHILE", u"while", false);
    text = convertLogicalOperators(std::move(text));
    replaceAll(text, u"then", u"", true);
    simplifyInPlace(text);
    state.openBraceAfter = true;
}

void continueRule(PassState& state) {
    // With one loop open at level 3, the count drops to 0, the level to 2, and the text becomes
    // "}". The CONTINUE test below then finds nothing. With no loop open the text is unchanged,
    // and the statement is kept as a "//" line and recorded as not converted.
    if (state.openDoCount > 0) {
        --state.openDoCount;
        --state.indentLevel;
        state.statementText = QStringLiteral("}");
    }
    if (containsText(state.statementText, u"CONTINUE", true)) {
        state.statementText.prepend(u"//");
        state.statementConverted = false;
    }
}

void returnRule(PassState& state) {
    replaceAll(state.statementText, u"RETURN", u"return", false);
    state.statementText += conversionSettings.EndOfStatement;
}

void callRule(PassState& state) {
    removeKeyword(state.statementText, u"call");
    // A call without arguments still needs parentheses in C: "call init" becomes "init()" before
    // the end of statement is added.
    if (!state.statementText.contains(u'('))
        state.statementText += QStringLiteral("()");
    state.statementText += conversionSettings.EndOfStatement;
}

void gotoRule(PassState& state) {
    // Both spellings are removed, leaving just the label. With GotoLabel "L" and ";" as
    // EndOfStatement, "go to 100" becomes "goto L100;".
    removeKeyword(state.statementText, u"goto");
    removeKeyword(state.statementText, u"go to");
    state.statementText = QStringLiteral("goto ") + conversionSettings.GotoLabel +
                          state.statementText + conversionSettings.EndOfStatement;
}

// Changes only words and operators and adds the end of statement. Spacing, indentation and quotes
// follow in finishStatement.
void otherRule(PassState& state) {
    QString& text = state.statementText;
    // Escaped before C type names are inserted, so the inserted names stay lower case.
    escapeReservedWords(text);
    text = convertLogicalOperators(convertTypeNames(std::move(text), true));
    text += conversionSettings.EndOfStatement;
}
