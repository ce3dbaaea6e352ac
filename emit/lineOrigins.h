// SPDX-License-Identifier: MIT
// Where each output line of one conversion came from: the plain record that the review pages of
// a run align by, and that reports may read.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

struct LineOrigins {
    // Output lines are numbered from 1. A run covers its firstOutput and the lines after it up to
    // the next run's firstOutput (the last run up to outputLines); they all come from sourceLine
    // (1-based), or from no source line when it is 0 (FileHeader lines).
    struct Run {
        std::int64_t firstOutput = 0;
        std::int64_t sourceLine = 0;
    };
    std::vector<Run> runs;
    std::int64_t outputLines = 0;
    std::int64_t sourceLines = 0;
    // The first source line of each statement, ascending: a statement's lines run from its start
    // to the line before the next start (its continuation lines and the comment lines between
    // them; a run of comment lines counts as one statement).
    std::vector<std::int64_t> statementStarts;
    // Output lines that keep a statement as "//" for the person, ascending.
    std::vector<std::int64_t> keptLines;

    // Counts one more output line, from sourceLine (0 for none); consecutive lines from the same
    // source line share a run.
    void addOutputLine(std::int64_t sourceLine) {
        ++outputLines;
        if (runs.empty() || runs.back().sourceLine != sourceLine)
            runs.push_back({outputLines, sourceLine});
    }
    // The source line of an output line (1-based); 0 for none or out of range.
    std::int64_t sourceOf(std::int64_t outputLine) const {
        if (outputLine < 1 || outputLine > outputLines)
            return 0;
        const auto after = std::upper_bound(
            runs.begin(), runs.end(), outputLine,
            [](std::int64_t line, const Run& run) { return line < run.firstOutput; });
        return after == runs.begin() ? 0 : std::prev(after)->sourceLine;
    }
    // The last output line of run index i.
    std::int64_t lastOutputOf(std::size_t i) const {
        return i + 1 < runs.size() ? runs[i + 1].firstOutput - 1 : outputLines;
    }
};
