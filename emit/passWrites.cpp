// SPDX-License-Identifier: MIT
// The pass's writing steps besides the statement line.
#include "emit/passWrites.h"

// Entries are cut from writes.text by offset and size, so that text must stay unchanged until the
// loop ends. An entry for the pending declarations places them exactly between the lines answered
// before and after it.
void writeAnsweredLines(PassState& state, PassOutput& out) {
    StatementWrites& writes = state.writes;
    const std::string_view text = writes.text;
    for (const StatementWrites::Entry& entry : writes.lines) {
        const std::string_view content = text.substr(entry.begin, entry.size);
        switch (entry.what) {
        case StatementWrites::What::Line:
            out.writeLine(content);
            break;
        case StatementWrites::What::IndentedLine:
            out.writeLine(out.indentation(entry.level), content);
            break;
        case StatementWrites::What::PendingDeclarations:
            flushPendingDeclarations(state, out);
            break;
        }
    }
    // The list and the text go together, since the offsets of one mean nothing without the other.
    writes.lines.clear();
    writes.text.clear();
}

void flushPendingDeclarations(PassState& state, PassOutput& out) {
    if (state.pendingDeclarations.empty())
        return;
    // For the record, each declaration comes from its statement, and the empty lines around
    // them from the first and the last.
    LineRecorder* recorder = out.recorder;
    const PendingDeclarations& pending = state.pendingDeclarations;
    const std::size_t count = pending.size();
    const std::int64_t source = recorder ? recorder->source() : 0;
    const auto lineOf = [&](std::size_t i) {
        return pending.lineOf(i) != 0 ? pending.lineOf(i) : source;
    };
    if (recorder)
        recorder->setSource(lineOf(0));
    out.writeLine("");
    for (std::size_t i = 0; i < count; ++i) {
        if (recorder)
            recorder->setSource(lineOf(i));
        out.writeLine(pending[i]);
    }
    out.writeLine("");
    if (recorder)
        recorder->setSource(source);
    // Cleared last, because pending refers to this same list.
    state.pendingDeclarations.clear();
}

void writeTrailingComments(PassState& state, PassOutput& out) {
    std::string_view rest = state.trailingComments;
    // This view holds only until the next indentation call, and the loop makes none.
    const std::string_view indent = out.indentation(state.indentLevel);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        out.writeLine(indent, rest.substr(0, end));
        // Steps past the line feed, so each comment, the last one included, must end with one.
        rest.remove_prefix(end + 1);
    }
    state.trailingComments.clear();
}
