// SPDX-License-Identifier: MIT
// Records where every output line came from while the pass writes: a sink in front of the
// output sink that counts each line against the source line the pass is at. Installed only when
// a record is asked for, so a conversion without one runs as it did, line for line.
#pragma once

#include "emit/lineOrigins.h"
#include "emit/lineSink.h"

#include <cstdint>

class LineRecorder : public LineSink {
  public:
    LineRecorder(LineSink& sink, LineOrigins& origins) : sink_(sink), origins_(origins) {}

    void writeLine(std::string_view first, std::string_view second = {}) override {
        sink_.writeLine(first, second);
        origins_.addOutputLine(source_);
    }
    bool refusing() const override { return sink_.refusing(); }

    // The 1-based source line of the lines written from now on; 0 for none. Returns the one
    // before, for steps that write a few lines on behalf of another line.
    std::int64_t setSource(std::int64_t line) {
        const std::int64_t before = source_;
        source_ = line;
        return before;
    }
    std::int64_t source() const { return source_; }

    // A statement begins at this source line.
    void startStatement(std::int64_t line) { origins_.statementStarts.push_back(line); }
    // A comment line: it begins a statement unless it stands among a statement's continuation
    // lines or right after another comment line (a run of comment lines is one statement).
    enum class CommentPlace { OwnStatement, AmongContinuationLines };
    void commentLine(std::int64_t line, CommentPlace place) {
        if (place == CommentPlace::OwnStatement && lastCommentLine_ != line - 1)
            startStatement(line);
        lastCommentLine_ = line;
    }
    // The last comment line, to which the line that closes its comment block belongs.
    std::int64_t lastCommentLine() const { return lastCommentLine_; }

    std::int64_t outputLines() const { return origins_.outputLines; }
    // The lines written after output line `after` keep a statement as "//".
    void markKeptAfter(std::int64_t after) {
        for (std::int64_t line = after + 1; line <= origins_.outputLines; ++line)
            origins_.keptLines.push_back(line);
    }

  private:
    LineSink& sink_;
    LineOrigins& origins_;
    std::int64_t source_ = 0;
    std::int64_t lastCommentLine_ = 0;
};
