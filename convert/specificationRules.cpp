// SPDX-License-Identifier: MIT
// Rules for declarations (gathered at the top of a unit, or "#define" when a PARAMETER follows),
// named COMMON blocks, include lines and BLOCK DATA.
#include "convert/options.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementFinishing.h"
#include "convert/statementRules.h"
#include "source/textOps.h"
#include "syntax/statementReader.h"

#include <algorithm>

namespace {

// Blanks between a "#define" name and its parenthesized value.
constexpr std::size_t defineValueGap = 33;
// The type field of a pending declaration is padded to this width.
constexpr std::size_t typeFieldWidth = 6;

// The "#define" form of a declaration that a PARAMETER statement follows.
void defineRule(PassState& state, std::string_view parameterText) {
    std::string& text = state.statementText;
    toLatin1Upper(text);
    std::string_view pieces[2];
    splitNonEmpty(parameterText, '=', pieces, 2);
    text.append(defineValueGap, ' ');
    text += '(';
    text.append(pieces[1]);
    state.scratch.clear();
    spacePunctuationAfter({}, text, state.scratch);
    text.swap(state.scratch);
    escapeReservedWords(text);
    deleteTypeNames(text);
    prependText(text, "#define ");
}

} // namespace

void declarationRule(PassState& state) {
    std::string& text = state.statementText;
    std::replace(text.begin(), text.end(), '(', '[');
    std::replace(text.begin(), text.end(), ')', ']');
    replaceAll(text, "::", "", LetterCase::Exact);

    // A PARAMETER statement right after the declaration turns it into a "#define" with the
    // PARAMETER's value. Only the very next line counts, read as one line: a PARAMETER after a
    // comment line, or after this declaration's own continuation lines, keeps the declaration as it
    // is, and only the PARAMETER's first line gives the value. Converted files have always been
    // written so; reading the next whole statement instead would change them.
    const LineClass nextClass =
        readLineAt(state.sourceLines, state.current + 1, state.expansion, state.policy.dialect);
    if (nextClass.kind == StatementKind::Parameter) {
        defineRule(state, nextClass.text);
        return;
    }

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
    state.pendingDeclarations.append(entry);
    state.writes.withheld = true;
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
    line.append(pieces[1]);
    std::transform(line.begin() + std::ptrdiff_t(nameStart), line.end(),
                   line.begin() + std::ptrdiff_t(nameStart), latin1Upper);
    state.writes.indentedLine(level, line);
    state.writes.indentedLine(level, "{");
    ++level;

    // A declaration names the variable after a blank, so the blank is part of what is sought.
    std::string key;
    const auto writeMatching = [&](std::string_view variable) {
        key.assign(1, ' ');
        key.append(trimmedView(variable));
        const std::size_t entry = state.pendingDeclarations.firstContaining(key);
        if (entry != PendingDeclarations::none)
            state.writes.indentedLine(level, state.pendingDeclarations[entry]);
    };
    const std::string_view variables = pieces[2];
    bool anyVariable = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= variables.size(); ++i) {
        if (i == variables.size() || variables[i] == ',') {
            if (i > start) {
                anyVariable = true;
                writeMatching(variables.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    if (!anyVariable)
        writeMatching(variables);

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
    replaceAll(state.statementText, "INCLUDE", "include", LetterCase::Exact);
}

void blockDataRule(PassState& state) {
    state.writes.openBraceAfter = true;
}
