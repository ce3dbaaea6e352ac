// SPDX-License-Identifier: MIT
// The one dispatch from a statement's kind to its rule, and the comment and default rules.
#include "convert/statementRules.h"

#include "convert/commentLine.h"
#include "source/textOps.h"

void commentRule(PassState& state) {
    if (!state.commentBlockOpen) {
        state.writes.line("/*");
        state.commentBlockOpen = true;
    }
    state.statementText = commentLine(state.statementText);
    state.writes.noWrap = true;
}

// Also the last step of parameterRule, whose defines are already queued and so come out above the
// "//" line.
void keepAsCommentRule(PassState& state) {
    prependText(state.statementText, "//");
    // A "//" comment ends with its line, so a cut would leave the tail standing as code.
    state.writes.noWrap = true;
    state.writes.statementConverted = false;
}

// applyStructuredStatementRule falls back to this switch for the kinds it does not handle itself.
void applyStatementRule(PassState& state) {
    using K = StatementKind;
    switch (state.currentKind) {
    case K::Comment:
        commentRule(state);
        break;
    // No rule changes these; their text goes to finishing as it stands, where LabelOnly and Data
    // still get reserved words escaped.
    case K::Blank:
    case K::LabelOnly:
    case K::Data:
    case K::PpDefine:
    case K::PpIfdef:
    case K::PpEndif:
        break;
    case K::Program:
        programRule(state);
        break;
    case K::Subroutine:
        subroutineRule(state);
        break;
    case K::End:
        endRule(state);
        break;
    case K::If:
        ifRule(state);
        break;
    case K::ElseIf:
        elseIfRule(state);
        break;
    case K::Else:
        elseRule(state);
        break;
    // Nothing here checks which block is open; under structured blocks, closeOwnBlockRule does
    // that before it calls closeBlockRule.
    case K::EndIf:
    case K::EndDo:
        closeBlockRule(state);
        break;
    case K::Do:
        doRule(state);
        break;
    case K::DoWhile:
        doWhileRule(state);
        break;
    case K::Continue:
        continueRule(state);
        break;
    case K::Return:
        returnRule(state);
        break;
    case K::Call:
        callRule(state);
        break;
    case K::Goto:
        gotoRule(state);
        break;
    case K::Other:
        assignmentRule(state);
        break;
    case K::Declaration:
        declarationRule(state);
        break;
    case K::Parameter:
        parameterRule(state);
        break;
    case K::Common:
        commonRule(state);
        break;
    case K::PpInclude:
        ppIncludeRule(state);
        break;
    case K::BlockData:
        blockDataRule(state);
        break;
    // Function has no case above, so it lands here unless the structured dispatch took it; a kind
    // added without a case also becomes a "//" line.
    default:
        keepAsCommentRule(state);
        break;
    }
}
