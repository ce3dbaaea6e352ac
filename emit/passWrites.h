// SPDX-License-Identifier: MIT
// The pass's writing steps besides the statement line: what a rule answered, the pending
// declarations, comment lines and blocks, and trailing "!" comments.
#pragma once

#include "convert/commentLine.h"
#include "convert/passState.h"
#include "emit/passOutput.h"

#include <string_view>

// Writes the lines of state.writes in order and empties their list.
void writeAnsweredLines(PassState& state, PassOutput& out);
// Writes the pending declarations between two empty lines and empties the list.
void flushPendingDeclarations(PassState& state, PassOutput& out);
// A comment line from its own text, opening the comment block when it is closed: the pass
// takes this way for every comment line, which is most lines of a typical file.
inline void writeCommentLine(PassState& state, PassOutput& out, std::string_view text) {
    if (!state.commentBlockOpen) {
        out.writeLine("/*");
        state.commentBlockOpen = true;
    }
    if (commentLineIsPlain(text)) {
        out.writeLine("**", text);
        return;
    }
    state.scratch.clear();
    appendCommentLine(state.scratch, text);
    out.writeLine(state.scratch);
}
inline void closeCommentBlock(PassState& state, PassOutput& out) {
    if (state.commentBlockOpen) {
        // The "*/" belongs to the block's last line, whichever line it is written for.
        LineRecorder* recorder = out.recorder;
        const std::int64_t source = recorder ? recorder->setSource(recorder->lastCommentLine()) : 0;
        out.writeLine("*/");
        if (recorder)
            recorder->setSource(source);
        state.commentBlockOpen = false;
    }
}
// One "//" line for each trailing comment kept, in order, at the statement's level.
void writeTrailingComments(PassState& state, PassOutput& out);
