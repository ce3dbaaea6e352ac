// SPDX-License-Identifier: MIT
// The structured rules of program units: a unit header opens the unit's block, closing what
// the previous unit left open, and END closes it with what it holds.
#include "convert/structuredRules.h"

#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "convert/structuredBlocks.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

namespace {

using K = StatementKind;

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
        state.writes.line(line);
    if (!type.empty())
        type += ' ';
    text = type + rest;
    openBlock(state, BlockType::Unit, {}, name);
}

} // namespace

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
        blockDataRule(state);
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
        keepAsCommentRule(state);
        return;
    }
    forceCloseDownTo(state, unit, CloseCause::End);
    state.openBlocks.pop_back();
    endRule(state);
}

void reclassifyJoinedHeader(PassState& state) {
    if (state.currentKind != K::Other && state.currentKind != K::Declaration)
        return;
    const StatementKind header = readUnitHeader(state.statementText).kind;
    if (header != K::Other && !isAssignment(state.statementText))
        state.currentKind = header;
}
