// SPDX-License-Identifier: MIT
// The writing side of a pass: the sink, the record of statements, the indentation texts and the
// buffer of the finished line. Only the pass and its writing steps use it.
#pragma once

#include "convert/options.h"
#include "emit/lineRecorder.h"
#include "emit/lineSink.h"
#include "emit/statementRecord.h"

#include <string>
#include <string_view>
#include <vector>

// IndentString repeated IndentLength x level times, kept as the longest such text asked for so
// far: every shorter indentation is a prefix of it.
class IndentationCache {
  public:
    explicit IndentationCache(const ConversionOptions& options) : options_(options) {}
    // Valid until the next call. Empty, with tooLarge set, when the text would be too large to
    // hold; the file then fails instead of the process.
    std::string_view of(int level) {
        // Most statements stand at the level of the one before; the settings hold for the
        // whole pass, so the same level gives the same text.
        if (known_ && level == lastLevel_ && !tooLarge)
            return last_;
        last_ = compute(level);
        lastLevel_ = level;
        known_ = true;
        return last_;
    }
    bool tooLarge = false;

  private:
    std::string_view compute(int level);
    const ConversionOptions& options_;
    std::string repeated_;
    std::string_view last_;
    int lastLevel_ = 0;
    bool known_ = false;
};

struct PassOutput {
    PassOutput(const ConversionOptions& options, LineSink& lineSink)
        : sink(lineSink), indentationCache(options) {}

    LineSink& sink;
    std::vector<StatementRecord>* records = nullptr; // optional, for reports
    // Optional: where each output line came from; when set, it is the sink as well.
    LineRecorder* recorder = nullptr;
    IndentationCache indentationCache;
    std::string finished; // the finished statement line

    void writeLine(std::string_view first, std::string_view second = {}) {
        sink.writeLine(first, second);
    }
    std::string_view indentation(int level) { return indentationCache.of(level); }
};
