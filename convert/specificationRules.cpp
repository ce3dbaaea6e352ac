// SPDX-License-Identifier: MIT
// Rules for declarations (gathered at the top of a unit), PARAMETER constants ("#define" lines),
// named COMMON blocks, include lines and BLOCK DATA.
#include "convert/characterLength.h"
#include "convert/commonMembers.h"
#include "convert/cxxForms.h"
#include "convert/options.h"
#include "convert/parameterStatement.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementFinishing.h"
#include "convert/statementRules.h"
#include "source/textOps.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"

#include <algorithm>

namespace {

// The type field of a pending declaration is padded to this width.
constexpr std::size_t typeFieldWidth = 6;

// Bounds in brackets, and no "::".
void convertBounds(std::string& text) {
    std::replace(text.begin(), text.end(), '(', '[');
    std::replace(text.begin(), text.end(), ')', ']');
    replaceAll(text, "::", "", LetterCase::Exact);
}

} // namespace

void declarationRule(PassState& state) {
    std::string& text = state.statementText;
    // A CHARACTER length moves into the last bound, where C++ reads it; its own parentheses stay.
    if (!characterLengthsAsBounds(text, state.scratch))
        convertBounds(text);
    else
        text.swap(state.scratch);

    escapeReservedWords(text);
    convertTypeNamesToC(text);
    simplifyInPlace(text);
    const std::size_t typeLength = std::min(text.find(' '), text.size());
    std::string& entry = state.scratch;
    entry.assign(text, 0, typeLength);
    if (entry.size() < typeFieldWidth)
        entry.append(typeFieldWidth - entry.size(), ' ');
    entry.append(text, typeLength, std::string::npos);
    entry += state.options.EndOfStatement;
    // Kept as it will be written: the statement's constants go with it.
    state.pendingDeclarations.append(unmasked(entry, state.constants),
                                     std::int64_t(state.current) + 1);
    state.writes.withheld = true;
}

void parameterRule(PassState& state) {
    std::vector<ParameterAssignment> assignments;
    const std::string_view text = state.statementText;
    if (readParameterAssignments(text, assignments)) {
        NameSet defined;
        std::string& line = state.scratch;
        std::string finished;
        std::string spacedDefine;
        for (const ParameterAssignment& assignment : assignments) {
            defineLine(assignment, line);
            escapeReservedWords(line);
            // The value's constants are the statement's pieces from the first mark in it on.
            const std::size_t firstPiece =
                countMarks(text.substr(0, std::size_t(assignment.value.data() - text.data())));
            finished.clear();
            if (state.options.CxxForms != 0) {
                // The value gets the forms of a finished statement before its constants
                // come back.
                spacedDefine.clear();
                appendSpacedUnmasked(spacedDefine, {}, line, MaskedConstants());
                convertFinishedForms(spacedDefine, state.unitNames);
                appendUnmasked(finished, spacedDefine, state.constants, firstPiece);
            } else {
                appendSpacedUnmasked(finished, {}, line, state.constants, firstPiece);
            }
            state.writes.line(finished);
            defined.add(assignment.name);
        }
        // A name that is a constant now is no variable: its declaration goes.
        state.pendingDeclarations.removeNames(defined, state.options.EndOfStatement.size());
    }
    // The statement stays for the person as its "//" line, after its defines.
    keepAsCommentRule(state);
}

void commonRule(PassState& state) {
    std::string& text = state.statementText;
    prependText(text, "//");
    // The comment line is never cut, like every other comment line.
    state.writes.noWrap = true;
    std::string_view pieces[3];
    if (splitNonEmpty(text, '/', pieces, 3) != 3) {
        state.writes.statementConverted = false;
        return;
    }

    const std::string& end = state.options.EndOfStatement;
    int level = state.indentLevel;
    state.writes.indentedLine(level, "extern \"C\"");
    state.writes.indentedLine(level, "{");
    ++level;
    std::string& line = state.scratch;
    line.assign("extern struct ");
    const std::size_t nameStart = line.size();
    line.append(commonBlockName(pieces[1]));
    std::transform(line.begin() + std::ptrdiff_t(nameStart), line.end(),
                   line.begin() + std::ptrdiff_t(nameStart), latin1Upper);
    state.writes.indentedLine(level, line);
    state.writes.indentedLine(level, "{");
    ++level;

    NameSet members;
    commonMemberNames(pieces[2], members);
    const std::size_t endSize = end.size();
    for (std::size_t i = 0; i < state.pendingDeclarations.size(); ++i) {
        const std::string_view entry = state.pendingDeclarations[i];
        if (declaresAnyOf(entry.substr(0, entry.size() - endSize), members))
            state.writes.indentedLine(level, entry);
    }

    --level;
    // The closing line names the block in lower case, with "_" appended.
    line.erase(0, nameStart);
    toLatin1Lower(line);
    prependText(line, "} ");
    line += '_';
    line += end;
    state.writes.indentedLine(level, line);
    --level;
    state.writes.indentedLine(level, "}");
}

void ppIncludeRule(PassState& state) {
    replaceLeadingKeyword(state.statementText, "#INCLUDE", {}, "#include");
}

void blockDataRule(PassState& state) {
    state.writes.openBraceAfter = true;
}
