// SPDX-License-Identifier: MIT
// Rules for declarations (gathered at the top of a unit, or "#define" when a PARAMETER follows),
// named COMMON blocks, include lines and BLOCK DATA.
#include "convert/options.h"
#include "convert/rewriteTables.h"
#include "convert/statementRules.h"
#include "emit/lineFinishing.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"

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

    const std::size_t next = state.current + 1;
    const std::string_view nextLine =
        next < state.sourceLines.size() ? state.sourceLines[next] : std::string_view();
    const LineClass nextClass = classifyLine(nextLine, state.expansion, state.blockMode);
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
    state.withheld = true;
}

void commonRule(PassState& state) {
    std::string& text = state.statementText;
    prependText(text, "//");
    // The comment line is never cut, like every other comment line.
    state.noWrap = true;
    std::string_view pieces[3];
    if (splitNonEmpty(text, '/', pieces, 3) != 3) {
        state.statementConverted = false;
        return;
    }

    const std::string& end = state.options.EndOfStatement;
    int level = state.indentLevel;
    state.writeLine(state.indentation(level), "extern \"C\"");
    state.writeLine(state.indentation(level), "{");
    ++level;
    std::string& line = state.scratch;
    line.assign("extern struct ");
    const std::size_t nameStart = line.size();
    line.append(pieces[1]);
    std::transform(line.begin() + std::ptrdiff_t(nameStart), line.end(),
                   line.begin() + std::ptrdiff_t(nameStart), latin1Upper);
    state.writeLine(state.indentation(level), line);
    state.writeLine(state.indentation(level), "{");
    ++level;

    const auto writeMatching = [&](std::string_view variable) {
        state.key.assign(1, ' ');
        state.key.append(trimmedView(variable));
        const std::size_t entry = state.pendingDeclarations.firstContaining(state.key);
        if (entry != PendingDeclarations::none)
            state.writeLine(state.indentation(level), state.pendingDeclarations[entry]);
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
    state.writeLine(state.indentation(level), line);
    --level;
    state.writeLine(state.indentation(level), "}");
}

void ppIncludeRule(PassState& state) {
    replaceAll(state.statementText, "INCLUDE", "include", LetterCase::Exact);
}

void blockRule(PassState& state) {
    state.openBraceAfter = true;
}
