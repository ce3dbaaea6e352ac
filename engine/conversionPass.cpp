// The conversion pass: classifies each line, joins continuation lines, keeps the comment-block
// and declaration-section states, runs the statement rules and writes the finished lines.
#include "conversionPass.h"

#include "../analysis/classifyLine.h"
#include "../analysis/textOps.h"
#include "../app/conversionSettings.h"
#include "lineFinishing.h"
#include "statementRules.h"

namespace {

// The kinds that leave a declaration section open. With any other kind runPass first writes the
// pending declarations and then ends the section. Comments and blank lines are listed so that one
// standing between two declarations does not split them.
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

bool hasNonWhiteSpace(QStringView line) {
    for (QChar c : line) {
        if (!isWhiteSpace(c))
            return true;
    }
    return false;
}

// Appends the text of the continuation lines after the current line; returns the index of the
// last line joined, or the current index when none was.
qsizetype joinContinuationLines(PassState& state) {
    qsizetype lastJoined = state.current;
    const qsizetype count = qsizetype(state.sourceLines.size());
    for (qsizetype j = state.current + 1; j < count; ++j) {
        const LineShape shape = lineShape(state.sourceLines[j]);
        // A comment between continuation lines does not end the statement. With a statement at
        // index 10, a comment at 11 and a continuation at 12, the text of 12 is joined and 12 is
        // returned. The main loop still visits 11, so the comment comes out after the whole
        // statement.
        if (shape == LineShape::Comment)
            continue;
        if (shape != LineShape::Continuation)
            break;
        QString text;
        bool continuation = false;
        classifyLineView(state.sourceLines[j], &text, nullptr, continuation);
        // The blank keeps the last word of one line from running into the first word of the next.
        state.statementText += u' ';
        state.statementText += text;
        lastJoined = j;
    }
    return lastJoined;
}

void closeCommentBlock(PassState& state) {
    if (state.commentBlockOpen) {
        state.writeLine(u"*/");
        state.commentBlockOpen = false;
    }
}

// Reads statementConverted, so it must come after the step that may clear it: the rule, or the
// branch for a stray continuation line.
void record(PassState& state) {
    if (state.records)
        state.records->push_back({state.current + 1, state.currentKind, state.statementConverted});
}

} // namespace

// The lines are views into text, which must outlive them. Empty text gives no lines, and a final
// line feed adds no empty line after it.
std::vector<QStringView> splitSourceLines(QStringView text) {
    std::vector<QStringView> lines;
    lines.reserve(std::size_t(text.size() / 32 + 1));
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n) {
        const qsizetype end = text.indexOf(u'\n', start);
        if (end < 0) {
            lines.push_back(text.mid(start));
            break;
        }
        // The test end > start keeps an empty line from looking at the character before it, which
        // belongs to the previous line. For "a\r\nb" the line feed is at 2, so the line is cut at
        // 1 as "a" and the next one starts at 3.
        const qsizetype lineEnd = (end > start && text[end - 1] == u'\r') ? end - 1 : end;
        lines.push_back(text.mid(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

// Returns early on an empty list, so calling it again adds no stray pair of empty lines. That lets
// runPass call it both at the end of a section and at the end of the input.
void flushPendingDeclarations(PassState& state) {
    if (state.pendingDeclarations.isEmpty())
        return;
    state.writeLine(u"");
    for (const QString& declaration : std::as_const(state.pendingDeclarations))
        state.writeLine(declaration);
    state.writeLine(u"");
    state.pendingDeclarations.clear();
}

// Turns the text a rule left into its final form, before any wrapping. Comments pass through
// untouched, and a blank line gets no further than the spacing step.
QString finishStatement(StatementKind kind, QString text, int level) {
    using K = StatementKind;
    if (kind == K::Comment)
        return text;
    // The indentation enters only through this call, so the kinds excluded here are written
    // without it.
    if (kind != K::PpInclude && kind != K::PpDefine && kind != K::PpIfdef && kind != K::PpEndif &&
        kind != K::Declaration)
        text = spacePunctuationAfter(indentation(level), text);
    if (kind == K::Blank)
        return text;
    text.replace(u'\'', u'"');
    // otherRule has already escaped its text before putting in C type names, and escaping again
    // here would reach those inserted names.
    if (kind != K::Other && kind != K::Declaration)
        escapeReservedWords(text);
    return text;
}

// Writes the statement in pieces of at most MaxLineLength where a cut can be found. With a limit
// of 72, a text of 100 characters and a break at position 69, the first line takes 70 characters.
// The other 30 follow one level deeper, and at an indentation of 8 they make a line of 38, which
// ends the loop.
void writeStatementLine(PassState& state) {
    const qsizetype maxLength = conversionSettings.MaxLineLength;
    const QString& text = state.statementText;
    if (state.noWrap || text.size() <= maxLength) {
        state.writeLine(text);
        return;
    }
    // The line is cut as prefix + tail views, so a long line is never copied once per cut.
    const QString continuationIndent = indentation(state.indentLevel + 1);
    QStringView prefix;
    QStringView tail = text;
    while (prefix.size() + tail.size() > maxLength) {
        const qsizetype length = prefix.size() + tail.size();
        // p counts from the start of prefix and tail together and is the last character kept on
        // this line, hence the p + 1 - prefix.size() when cutting the tail.
        const qsizetype p = breakPosition(prefix, tail);
        // With the cut before the text, or inside the indentation, no cut makes it shorter.
        if (p < 0 || p + 1 < prefix.size())
            break;
        const QStringView rest = trimmedView(tail.mid(qMin(p + 1 - prefix.size(), tail.size())));
        // Each cut must leave a strictly shorter line. Without this test a deep indentation could
        // add back as much as the cut removed, and the loop would never end.
        if (continuationIndent.size() + rest.size() >= length)
            break;
        state.writeLine(prefix, tail.left(p + 1 - prefix.size()));
        prefix = continuationIndent;
        tail = rest;
    }
    // Takes the remainder, which may exceed the limit when no useful cut was found.
    state.writeLine(prefix, tail);
}

bool runPass(PassState& state) {
    takeIndentationOverflow();
    for (const QString& line : std::as_const(conversionSettings.FileHeader))
        state.writeLine(line);

    const qsizetype count = qsizetype(state.sourceLines.size());
    // Index of the last source line already used up by a statement. Starting at -1 makes a
    // continuation line at index 0 count as one with nothing before it.
    qsizetype lastJoined = -1;
    for (qsizetype i = 0; i < count; ++i) {
        state.current = i;
        // The rules only set these flags when they need them, so each line has to start from the
        // defaults.
        state.openBraceAfter = false;
        state.noWrap = false;
        state.withheld = false;
        state.statementConverted = true;
        bool continuation = false;
        state.currentKind = classifyLineView(state.sourceLines[i], &state.statementText,
                                             &state.statementLabel, continuation);
        if (continuation) {
            // A continuation line with nothing to join to is kept as a comment, never lost.
            if (i > lastJoined && hasNonWhiteSpace(state.sourceLines[i])) {
                // The block is closed first, or the "//" line would land inside the comment.
                closeCommentBlock(state);
                state.writeLine(u"//", trimmedRight(state.sourceLines[i]));
                state.statementConverted = false;
                record(state);
            }
            continue;
        }
        if (state.currentKind != StatementKind::Comment &&
            state.currentKind != StatementKind::Blank)
            lastJoined = joinContinuationLines(state);
        // Must come before the flush and the rule, since both can write lines that would otherwise
        // end up inside the open comment.
        if (state.currentKind != StatementKind::Comment)
            closeCommentBlock(state);

        // Runs before the rule, so the declarations stand ahead of whatever the first statement
        // after them writes.
        if (state.declarationSection && !inDeclarationSectionKinds(state.currentKind)) {
            flushPendingDeclarations(state);
            state.declarationSection = false;
        }
        // Neither kind is in the list above, so a section still open from an earlier unit is
        // flushed before the new one begins.
        if (state.currentKind == StatementKind::Program ||
            state.currentKind == StatementKind::Subroutine)
            state.declarationSection = true;

        // The rule rewrites statementText, may change indentLevel and may write lines of its own,
        // which then precede the label and the statement.
        applyStatementRule(state);
        if (state.currentKind != StatementKind::Comment &&
            state.currentKind != StatementKind::Blank)
            record(state);
        // The statement is already recorded, but its label, text and brace are all left out.
        if (state.withheld)
            continue;
        // The label is built from the same GotoLabel text that gotoRule puts in front of its
        // target, so the two names match. With GotoLabel "L", label 100 becomes "L100:".
        if (!state.statementLabel.isEmpty())
            state.writeLine(conversionSettings.GotoLabel, state.statementLabel + u':');
        // Uses the level as the rule left it, so a closing "}" already stands one level further
        // out.
        state.statementText =
            finishStatement(state.currentKind, std::move(state.statementText), state.indentLevel);
        writeStatementLine(state);
        // The brace stands at the level of its statement, and only the lines after it go deeper.
        if (state.openBraceAfter) {
            state.writeLine(indentation(state.indentLevel), u"{");
            ++state.indentLevel;
        }
        // An indentation too large to hold was asked for: the file fails, not the process.
        if (takeIndentationOverflow())
            return false;
    }
    // Needed when the input ends in a comment, as no later statement closes the block.
    closeCommentBlock(state);
    // Declarations that no later statement flushed (an include file of declarations, a unit
    // that ends in its declaration section) still belong in the output.
    flushPendingDeclarations(state);
    return true;
}

bool convertText(QStringView text, LineSink& sink, std::vector<StatementRecord>* records) {
    PassState state;
    state.sourceLines = splitSourceLines(text);
    state.output = &sink;
    state.records = records;
    return runPass(state);
}

// The pass works on views of the caller's strings, without copying them first. If it stops early,
// the lines written up to then are returned.
QStringList convertLines(const QStringList& lines) {
    PassState state;
    state.sourceLines.reserve(std::size_t(lines.size()));
    for (const QString& line : lines)
        state.sourceLines.push_back(line);
    ListSink sink;
    state.output = &sink;
    runPass(state);
    return sink.lines;
}
