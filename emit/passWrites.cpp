// SPDX-License-Identifier: MIT
// The pass's writing steps besides the statement line.
#include "emit/passWrites.h"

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
    writes.lines.clear();
    writes.text.clear();
}

void flushPendingDeclarations(PassState& state, PassOutput& out) {
    if (state.pendingDeclarations.empty())
        return;
    out.writeLine("");
    for (std::size_t i = 0; i < state.pendingDeclarations.size(); ++i)
        out.writeLine(state.pendingDeclarations[i]);
    out.writeLine("");
    state.pendingDeclarations.clear();
}

void writeTrailingComments(PassState& state, PassOutput& out) {
    std::string_view rest = state.trailingComments;
    const std::string_view indent = out.indentation(state.indentLevel);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        out.writeLine(indent, rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    state.trailingComments.clear();
}
