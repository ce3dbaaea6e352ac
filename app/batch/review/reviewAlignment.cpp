// SPDX-License-Identifier: MIT
// Aligns by statement in one walk over the runs of the record, so the work grows with the
// statements, not with the output lines.
#include "app/batch/review/reviewAlignment.h"

#include <algorithm>

namespace {

class Aligner {
  public:
    explicit Aligner(const LineOrigins& origins) : origins_(origins) {
        starts_ = origins.statementStarts;
        // Lines before the first statement start, if any, form a statement of their own.
        if (origins.sourceLines > 0 && (starts_.empty() || starts_.front() > 1))
            starts_.insert(starts_.begin(), 1);
        // A start past the last source line would give a row that ends before it begins.
        while (!starts_.empty() && starts_.back() > origins.sourceLines)
            starts_.pop_back();
        rowOfStatement_.assign(starts_.size(), 0);
    }

    std::vector<ReviewRow> run() {
        for (std::size_t i = 0; i < origins_.runs.size(); ++i) {
            const std::int64_t first = std::max<std::int64_t>(origins_.runs[i].firstOutput, 1);
            const std::int64_t last = origins_.lastOutputOf(i);
            if (last < first)
                continue;
            place(origins_.runs[i].sourceLine, first, last);
        }
        // Statements after the last one with output still need their rows.
        openStatementsBefore(starts_.size());
        return std::move(rows_);
    }

  private:
    void place(std::int64_t sourceLine, std::int64_t first, std::int64_t last) {
        if (sourceLine < 1 || sourceLine > origins_.sourceLines) {
            if (rows_.empty())
                rows_.push_back({0, 0, first, last, 0});
            else
                extend(first, last);
            return;
        }
        const std::size_t statement = statementOf(sourceLine);
        if (statement >= nextStatement_) {
            openStatementsBefore(statement);
            rows_.push_back(statementRow(statement, first, last));
            rowOfStatement_[statement] = rows_.size() - 1;
            currentStatement_ = statement;
            nextStatement_ = statement + 1;
            return;
        }
        if (currentStatement_ == statement) {
            extend(first, last);
            return;
        }
        ReviewRow& earlier = rows_[rowOfStatement_[statement]];
        if (earlier.writtenLater == 0)
            earlier.writtenLater = first;
        // Late lines of different statements that follow each other share one row.
        if (currentStatement_ == noStatement) {
            extend(first, last);
        } else {
            rows_.push_back({0, 0, first, last, 0});
            currentStatement_ = noStatement;
        }
    }

    // Rows without output for the statements not yet shown before this one.
    void openStatementsBefore(std::size_t statement) {
        for (; nextStatement_ < statement; ++nextStatement_) {
            rows_.push_back(statementRow(nextStatement_, 0, 0));
            rowOfStatement_[nextStatement_] = rows_.size() - 1;
            currentStatement_ = nextStatement_;
        }
    }

    ReviewRow statementRow(std::size_t statement, std::int64_t first, std::int64_t last) const {
        const std::int64_t end =
            statement + 1 < starts_.size() ? starts_[statement + 1] - 1 : origins_.sourceLines;
        return {starts_[statement], end, first, last, 0};
    }

    void extend(std::int64_t first, std::int64_t last) {
        ReviewRow& row = rows_.back();
        if (row.firstOutput == 0)
            row.firstOutput = first;
        row.lastOutput = last;
    }

    std::size_t statementOf(std::int64_t sourceLine) const {
        const auto after = std::upper_bound(starts_.begin(), starts_.end(), sourceLine);
        return std::size_t(after - starts_.begin()) - 1;
    }

    static constexpr std::size_t noStatement = std::size_t(-1);
    const LineOrigins& origins_;
    std::vector<std::int64_t> starts_;
    std::vector<std::size_t> rowOfStatement_;
    std::vector<ReviewRow> rows_;
    std::size_t nextStatement_ = 0;
    std::size_t currentStatement_ = noStatement;
};

} // namespace

std::vector<ReviewRow> alignReviewRows(const LineOrigins& origins) {
    return Aligner(origins).run();
}
