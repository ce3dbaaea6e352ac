// SPDX-License-Identifier: MIT
// One file's part of a review: keeps the record and the output while the pass runs, then writes
// the file's page and gives the counts for its index row.
#pragma once

#include "app/batch/review/outputSpool.h"
#include "app/batch/review/reviewIndex.h"
#include "app/batch/review/reviewPage.h"
#include "convert/blockStack.h"
#include "emit/lineOrigins.h"
#include "emit/lineSink.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class FileReview {
  public:
    // folder: the review folder; pageName: the page under files/.
    FileReview(std::string folder, std::string pageName);
    FileReview(const FileReview&) = delete;
    FileReview& operator=(const FileReview&) = delete;

    // The sink the pass writes to: every line goes on to output and is kept for the page.
    // inputSize: the input's size, by which the output's is guessed.
    LineSink& sinkBefore(LineSink& output, std::size_t inputSize);
    // Where the pass records the source line of each output line.
    LineOrigins& origins() { return origins_; }

    // Writes the page of the input at path (as given or found) from its bytes and the blocks the
    // conversion closed where the source does not; false with the reason. A new page gets none
    // of the permission bits widest (the input's) lacks.
    bool writePage(std::string_view path, std::string_view bytes,
                   const std::vector<ForcedClose>& forcedCloses, mode_t widest,
                   std::string* reason);

    // The same page written to out instead of the review folder.
    bool writePageTo(HtmlStream& out, std::string_view path, std::string_view bytes,
                     const std::vector<ForcedClose>& forcedCloses);

    // The index row after writePage: counts, and the page when it was written.
    ReviewIndexEntry indexEntry(std::string path) const;

  private:
    class Tee : public LineSink {
      public:
        Tee(LineSink& next, OutputSpool& spool) : next_(next), spool_(spool) {}
        void writeLine(std::string_view first, std::string_view second) override;
        bool refusing() const override { return next_.refusing(); }

      private:
        LineSink& next_;
        OutputSpool& spool_;
    };
    std::string folder_;
    std::string pageName_;
    LineOrigins origins_;
    OutputSpool spool_;
    std::optional<Tee> tee_;
    std::int64_t repairs_ = 0;
    bool written_ = false;
};
