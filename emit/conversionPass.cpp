// SPDX-License-Identifier: MIT
// The conversion pass: classifies each line, joins continuation lines, keeps the comment-block
// and declaration-section states, runs the statement rules and writes the finished lines.
#include "emit/conversionPass.h"

#include "convert/passState.h"
#include "convert/statementRules.h"
#include "convert/structuredRules.h"
#include "emit/lineFinishing.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"

namespace {

bool inDeclarationSectionKinds(StatementKind kind) {
    using K = StatementKind;
    switch (kind) {
    case K::Comment:
    case K::Blank:
    case K::Data:
    case K::Equivalence:
    case K::Implicit:
    case K::Intrinsic:
    case K::Structure:
    case K::EndStructure:
    case K::Union:
    case K::EndUnion:
    case K::Block:
    case K::Common:
    case K::External:
    case K::PpInclude:
    case K::Declaration:
    case K::Parameter:
        return true;
    default:
        return false;
    }
}

bool hasNonWhiteSpace(std::string_view line) {
    for (char c : line) {
        if (!isWhiteSpace(c))
            return true;
    }
    return false;
}

// Appends the text of the continuation lines after the current line; returns the index of the
// last line joined, or the current index when none was.
std::size_t joinContinuationLines(PassState& state) {
    std::size_t lastJoined = state.current;
    const std::size_t count = state.sourceLines.size();
    for (std::size_t j = state.current + 1; j < count; ++j) {
        const LineShape shape = lineShape(state.sourceLines[j], state.expansion, state.blockMode);
        if (shape == LineShape::Comment)
            continue;
        if (shape != LineShape::Continuation)
            break;
        const LineClass line = classifyLine(state.sourceLines[j], state.expansion, state.blockMode);
        state.statementText += ' ';
        state.statementText.append(line.text);
        if (line.trailingComment)
            keepTrailingComment(state, *line.trailingComment);
        lastJoined = j;
    }
    return lastJoined;
}

void closeCommentBlock(PassState& state) {
    if (state.commentBlockOpen) {
        state.writeLine("*/");
        state.commentBlockOpen = false;
    }
}

void record(PassState& state) {
    if (state.records)
        state.records->push_back(
            {std::int64_t(state.current) + 1, state.currentKind, state.statementConverted});
}

} // namespace

void flushPendingDeclarations(PassState& state) {
    if (state.pendingDeclarations.empty())
        return;
    state.writeLine("");
    for (std::size_t i = 0; i < state.pendingDeclarations.size(); ++i)
        state.writeLine(state.pendingDeclarations[i]);
    state.writeLine("");
    state.pendingDeclarations.clear();
}

bool runPass(PassState& state) {
    state.blockMode =
        state.options.StructuredBlocks != 0 ? BlockMode::Structured : BlockMode::Counted;
    state.applyRule = state.blockMode == BlockMode::Structured ? applyStructuredStatementRule
                                                               : applyStatementRule;
    for (const std::string& line : state.options.FileHeader)
        state.writeLine(line);

    const std::size_t count = state.sourceLines.size();
    // Index of the last line joined to a statement, or of the statement itself.
    std::int64_t lastJoined = -1;
    for (std::size_t i = 0; i < count; ++i) {
        state.current = i;
        state.openBraceAfter = false;
        state.noWrap = false;
        state.withheld = false;
        state.statementConverted = true;
        const LineClass line = classifyLine(state.sourceLines[i], state.expansion, state.blockMode);
        state.currentKind = line.kind;
        if (line.continuation) {
            // A continuation line with nothing to join to is kept as a comment, never lost.
            if (std::int64_t(i) > lastJoined && hasNonWhiteSpace(state.sourceLines[i])) {
                closeCommentBlock(state);
                state.writeLine("//", trimmedRightView(state.sourceLines[i]));
                state.statementConverted = false;
                record(state);
            }
            continue;
        }
        if (line.kind == StatementKind::Comment) {
            // The steps below, as they fall out for a comment line: it joins no line, keeps
            // the comment block and the declaration section, and has no label.
            state.statementLabel = {};
            if (!state.trailingComments.empty())
                writeTrailingComments(state);
            writeCommentLine(state, line.text);
            // The same point of failure as for any other statement.
            state.indentation(state.indentLevel);
            if (state.indentationCache.tooLarge)
                return false;
            continue;
        }
        // Append, not assign: the buffer never overlaps the line, and append is the cheaper.
        state.statementText.clear();
        state.statementText.append(line.text);
        state.statementLabel = line.label;
        // The expansion buffer is reused for the continuation lines; a label in it is kept.
        if (!line.label.empty() && !state.expansion.empty() &&
            line.label.data() >= state.expansion.data() &&
            line.label.data() < state.expansion.data() + state.expansion.size()) {
            state.label.assign(line.label);
            state.statementLabel = state.label;
        }
        if (line.trailingComment)
            keepTrailingComment(state, *line.trailingComment);
        if (line.kind != StatementKind::Comment && line.kind != StatementKind::Blank) {
            const std::size_t last = joinContinuationLines(state);
            lastJoined = std::int64_t(last);
            // A unit header split over lines is known only once joined.
            if (last > i && state.blockMode == BlockMode::Structured)
                reclassifyJoinedHeader(state);
        }
        if (line.kind != StatementKind::Comment)
            closeCommentBlock(state);

        if (state.declarationSection && !inDeclarationSectionKinds(state.currentKind)) {
            flushPendingDeclarations(state);
            state.declarationSection = false;
        }
        if (state.currentKind == StatementKind::Program ||
            state.currentKind == StatementKind::Subroutine ||
            state.currentKind == StatementKind::Function)
            state.declarationSection = true;

        // Trailing "!" comments come before the statement they stood on.
        if (!state.trailingComments.empty())
            writeTrailingComments(state);
        state.applyRule(state);
        if (state.currentKind != StatementKind::Comment &&
            state.currentKind != StatementKind::Blank)
            record(state);
        if (state.withheld)
            continue;
        if (!state.statementLabel.empty()) {
            state.scratch.assign(state.statementLabel);
            state.scratch += ':';
            state.writeLine(state.options.GotoLabel, state.scratch);
        }
        const std::string_view finished =
            finishStatement(state.currentKind, state.statementText,
                            state.indentation(state.indentLevel), state.finished);
        writeStatementLine(state, finished);
        if (state.openBraceAfter) {
            state.writeLine(state.indentation(state.indentLevel), "{");
            ++state.indentLevel;
        } else if (!state.statementLabel.empty() && !state.openBlocks.empty()) {
            // DO loops that end on this labelled statement close after it.
            closeTerminatedLoops(state);
        }
        // An indentation too large to hold was asked for: the file fails, not the process.
        if (state.indentationCache.tooLarge)
            return false;
    }
    closeCommentBlock(state);
    closeBlocksAtEndOfInput(state);
    // Declarations that no later statement flushed (an include file of declarations, a unit
    // that ends in its declaration section) still belong in the output.
    flushPendingDeclarations(state);
    return true;
}

bool convertText(std::string_view bytes, const ConversionOptions& options, LineSink& sink,
                 std::vector<StatementRecord>* records, std::vector<ForcedClose>* forcedCloses) {
    PassState state(options);
    state.sourceLines = splitSourceLines(bytes);
    state.output = &sink;
    state.records = records;
    state.forcedCloses = forcedCloses;
    return runPass(state);
}
