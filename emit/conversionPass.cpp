// SPDX-License-Identifier: MIT
// The conversion pass: reads each statement, keeps the comment-block and declaration-section
// states, runs the statement's rule and writes what it answered, in output order.
#include "emit/conversionPass.h"

#include "convert/cxxForms.h"
#include "convert/cxxFormsJumps.h"
#include "convert/passState.h"
#include "convert/typed/typedRules.h"
#include "emit/lineFinishing.h"
#include "emit/passWrites.h"
#include "source/sourceLines.h"
#include "source/textOps.h"
#include "syntax/statementReader.h"

#include <optional>

namespace {

bool hasNonWhiteSpace(std::string_view line) {
    for (char c : line) {
        if (!isWhiteSpace(c))
            return true;
    }
    return false;
}

void record(const PassState& state, PassOutput& out) {
    if (out.records)
        out.records->push_back(
            {std::int64_t(state.current) + 1, state.currentKind, state.writes.statementConverted});
}

bool isUnitHeader(StatementKind kind) {
    return kind == StatementKind::Program || kind == StatementKind::Subroutine ||
           kind == StatementKind::Function;
}

enum class Recording { Off, On };

// The pass, made twice: a conversion that records nothing does no step of recording, not even
// a test.
template <Recording mode> bool passOver(PassState& state, PassOutput& out) {
    // Typed output compiles against the header of the whole tree, and this file holds the
    // storage of the COMMON blocks it defines.
    if (state.typed)
        out.writeLine(typedHeaderInclude);
    for (const std::string& line : state.options.FileHeader)
        out.writeLine(line);
    if (state.typed) {
        std::vector<std::string> lines;
        typedFileLines(*state.typed, lines);
        for (const std::string& line : lines)
            out.writeLine(line);
    }

    const LineDialect dialect = state.policy.dialect;
    const std::size_t count = state.sourceLines.size();
    // Index of the last line joined to a statement, or of the statement itself.
    std::int64_t lastJoined = -1;
    constexpr bool recording = mode == Recording::On;
    LineRecorder* const recorder = out.recorder;
    for (std::size_t i = 0; i < count; ++i) {
        state.current = i;
        state.writes.reset();
        if (state.typed)
            enterTypedLine(state, i);
        const std::int64_t lineNumber = std::int64_t(i) + 1;
        if constexpr (recording)
            recorder->setSource(lineNumber);
        const LineClass line = classifyLine(state.sourceLines[i], state.expansion, dialect);
        state.currentKind = line.kind;
        if (line.continuation) {
            // A continuation line with nothing to join to is kept as a comment, never lost.
            if (std::int64_t(i) > lastJoined && hasNonWhiteSpace(state.sourceLines[i])) {
                closeCommentBlock(state, out);
                std::int64_t before = 0;
                if constexpr (recording) {
                    recorder->startStatement(lineNumber);
                    before = recorder->outputLines();
                }
                out.writeLine("//", trimmedRightView(state.sourceLines[i]));
                if constexpr (recording)
                    recorder->markKeptAfter(before);
                state.writes.statementConverted = false;
                record(state, out);
            }
            continue;
        }
        if (line.kind == StatementKind::Comment) {
            // The steps below, as they fall out for a comment line: it joins no line, keeps
            // the comment block and the declaration section, and has no label.
            state.statementLabel = {};
            if constexpr (recording)
                recorder->commentLine(lineNumber,
                                      std::int64_t(i) <= lastJoined
                                          ? LineRecorder::CommentPlace::AmongContinuationLines
                                          : LineRecorder::CommentPlace::OwnStatement);
            if (!state.trailingComments.empty())
                writeTrailingComments(state, out);
            writeCommentLine(state, out, line.text);
            // The same point of failure as for any other statement.
            out.indentation(state.indentLevel);
            if (out.indentationCache.tooLarge || out.sink.refusing())
                return false;
            continue;
        }
        // The rules rewrite the statement in place, so it is copied out of the line.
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
            keepTrailingComment(state.trailingComments, *line.trailingComment);
        if constexpr (recording)
            recorder->startStatement(lineNumber);
        if (line.kind != StatementKind::Blank) {
            const std::size_t last =
                joinContinuationLines(state.sourceLines, i, state.expansion, dialect,
                                      state.statementText, state.trailingComments);
            lastJoined = std::int64_t(last);
            // A unit header split over lines is known only once joined.
            if (last > i)
                state.policy.afterJoin(state);
        }
        // From here on, rules and finishing see the statement's constants only as marks.
        maskConstants(state.statementText, state.constants);
        if (state.options.CxxForms != 0) {
            // No rule sees a dotted logical constant; the unit's names are known before its
            // statements are finished.
            convertLogicalConstants(state.statementText);
            // A typed unit's finishing takes its names from the unit's table.
            if (!state.inTypedUnit() || isUnitHeader(state.currentKind))
                noteDeclaredNames(state.unitNames, state.currentKind, state.statementText);
        }
        closeCommentBlock(state, out);
        if (state.typed) {
            typedLinesBefore(state);
            if (!state.writes.lines.empty())
                writeAnsweredLines(state, out);
        }

        if (state.declarationSection && !keepsDeclarationSection(state.currentKind)) {
            flushPendingDeclarations(state, out);
            state.declarationSection = false;
        }
        if (isUnitHeader(state.currentKind))
            state.declarationSection = true;

        // Trailing "!" comments come before the statement they stood on.
        if (!state.trailingComments.empty())
            writeTrailingComments(state, out);
        state.policy.applyRule(state);
        if (!state.writes.lines.empty())
            writeAnsweredLines(state, out);
        if (state.currentKind != StatementKind::Blank)
            record(state, out);
        if (state.writes.withheld)
            continue;
        const bool typedUnit = state.inTypedUnit();
        if (typedUnit) {
            // Only a label that a jump names is written: C++ warns of the others.
            if (!state.statementLabel.empty() && typedLabelLine(state, state.scratch))
                out.writeLine(state.scratch);
        } else if (!state.statementLabel.empty()) {
            state.scratch.assign(state.statementLabel);
            state.scratch += state.options.CxxForms != 0 ? cxxFormsLabelEnd : plainLabelEnd;
            out.writeLine(state.options.GotoLabel, state.scratch);
        }
        std::optional<TypedScope> scope;
        if (typedUnit && !state.writes.typedFinished)
            scope.emplace(
                TypedScope{state.typed->tree, *state.typedUnit, typedWrittenAhead(state)});
        const std::string_view finished =
            finishStatement(state.currentKind, state.statementText, state.constants,
                            out.indentation(state.indentLevel), out.finished,
                            state.writes.reservedWordsEscaped ? ReservedWords::EscapedByTheRule
                                                              : ReservedWords::AsTheKindAsks,
                            state.options.CxxForms != 0 && !typedUnit ? &state.unitNames : nullptr,
                            scope ? &*scope : nullptr);
        std::int64_t before = 0;
        if constexpr (recording)
            before = recorder->outputLines();
        writeStatementLine(out, state, finished);
        if constexpr (recording) {
            if (!state.writes.statementConverted)
                recorder->markKeptAfter(before);
        }
        if (state.writes.openBraceAfter) {
            out.writeLine(out.indentation(state.indentLevel), "{");
            ++state.indentLevel;
        } else if (!state.statementLabel.empty()) {
            // Blocks that end on this labelled statement close after it.
            state.policy.afterLabelledStatement(state);
            if (!state.writes.lines.empty())
                writeAnsweredLines(state, out);
        }
        // An indentation too large to hold was asked for: the file fails, not the process.
        // A sink that takes nothing more ends the pass as well.
        if (out.indentationCache.tooLarge || out.sink.refusing())
            return false;
    }
    closeCommentBlock(state, out);
    // What the end of the input closes belongs to the last line.
    if constexpr (recording)
        recorder->setSource(std::int64_t(count));
    state.policy.atEndOfInput(state);
    writeAnsweredLines(state, out);
    // Declarations that no later statement flushed (an include file of declarations, a unit
    // that ends in its declaration section) still belong in the output.
    flushPendingDeclarations(state, out);
    return true;
}

} // namespace

bool runPass(PassState& state, PassOutput& out) {
    return out.recorder ? passOver<Recording::On>(state, out)
                        : passOver<Recording::Off>(state, out);
}

namespace {

// The options the typed mode implies, derived once for the file from the caller's.
ConversionOptions typedOptions(const ConversionOptions& options) {
    ConversionOptions effective = options;
    effective.StructuredBlocks = 1;
    effective.CxxForms = 1;
    return effective;
}

bool convertWith(std::string_view bytes, const ConversionOptions& options, LineSink& sink,
                 std::vector<StatementRecord>* records, std::vector<ForcedClose>* forcedCloses,
                 LineOrigins* origins, const TypedInput* typed) {
    PassState state(options, typed);
    state.sourceLines = splitSourceLines(bytes);
    state.forcedCloses = forcedCloses;
    if (!origins) {
        PassOutput out(options, sink);
        out.records = records;
        return runPass(state, out);
    }
    origins->sourceLines = std::int64_t(state.sourceLines.size());
    LineRecorder recorder(sink, *origins);
    PassOutput out(options, recorder);
    out.records = records;
    out.recorder = &recorder;
    return runPass(state, out);
}

} // namespace

bool convertText(std::string_view bytes, const ConversionOptions& options, LineSink& sink,
                 std::vector<StatementRecord>* records, std::vector<ForcedClose>* forcedCloses,
                 LineOrigins* origins, const TypedInput* typed) {
    if (!typed || options.TypedUnits == 0)
        return convertWith(bytes, options, sink, records, forcedCloses, origins, nullptr);
    return convertWith(bytes, typedOptions(options), sink, records, forcedCloses, origins, typed);
}
