// SPDX-License-Identifier: MIT
// The state of one file's conversion, owned by the conversion call; statement rules read and
// change it under a fixed contract.
#pragma once

#include "convert/blockStack.h"
#include "convert/options.h"
#include "convert/pendingDeclarations.h"
#include "emit/lineSink.h"
#include "emit/statementRecord.h"
#include "syntax/blockMode.h"
#include "syntax/statementKind.h"

#include <cstdint>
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

struct PassState;
// The dispatch from a statement's kind to its rule; one table per BlockMode.
using RuleDispatch = void (*)(PassState&);

struct PassState {
    explicit PassState(const ConversionOptions& passOptions)
        : options(passOptions), indentationCache(passOptions) {}

    // The options of the whole pass, only read.
    const ConversionOptions& options;

    // What the pass sets for the rule: the input, the position in it and the statement.
    std::vector<std::string_view> sourceLines;
    std::size_t current = 0;
    StatementKind currentKind = StatementKind::Blank; // rules never change it
    std::string statementText;                        // rules may rewrite it
    std::string_view statementLabel;                  // rules never change it

    // The rule's answer, reset for every statement.
    bool openBraceAfter = false;    // write a "{" line after the statement line
    bool noWrap = false;            // write the statement line whole, never cut
    bool withheld = false;          // the rule consumed the statement: nothing more is written
    bool statementConverted = true; // false when it went to the "//" form, for reports

    // The unit's state, carried from statement to statement.
    int indentLevel = 0;
    int openDoCount = 0;
    bool commentBlockOpen = false;   // only the pass changes it
    bool declarationSection = false; // only the pass changes it
    PendingDeclarations pendingDeclarations;

    // Chosen once per file from the settings: how blocks close, and the rules that close them.
    BlockMode blockMode = BlockMode::Counted;
    RuleDispatch applyRule = nullptr;
    // Structured mode: the blocks open, innermost last; optionally a record of every block
    // closed where the source does not close it; the statement's trailing "!" comments as
    // finished "//" texts, each followed by a line feed, until the pass writes them.
    std::vector<OpenBlock> openBlocks;
    std::vector<ForcedClose>* forcedCloses = nullptr;
    std::string trailingComments;

    // The pass's own: where the lines go, and buffers reused from statement to statement.
    LineSink* output = nullptr;
    std::vector<StatementRecord>* records = nullptr; // optional, for reports
    IndentationCache indentationCache;
    std::string expansion; // tab expansion of the line being classified
    std::string scratch;   // rules' work buffer
    std::string finished;  // the finished statement line
    std::string key;       // search key of the COMMON rule
    std::string label;     // the label when it came from the expansion buffer

    void writeLine(std::string_view first, std::string_view second = {}) {
        output->writeLine(first, second);
    }
    std::string_view indentation(int level) { return indentationCache.of(level); }
};
