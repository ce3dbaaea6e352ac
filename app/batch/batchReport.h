// SPDX-License-Identifier: MIT
// The Markdown summary of what is left to finish by hand after a batch run.
#pragma once

#include "convert/blockMode.h"
#include "convert/blockStack.h"
#include "emit/statementRecord.h"

#include <string>
#include <vector>

// The report's first line; a file that begins with it is an earlier report, which a new one may
// replace.
inline constexpr char reportTitle[] = "# f77cxx-batch report";

struct ReportEntry {
    std::string path; // bytes as given or found; printed with non-printable bytes escaped
    std::vector<StatementRecord> records;
    // With StructuredBlocks: the blocks the source left open, closed by END, a new unit or the end.
    std::vector<ForcedClose> forcedCloses;
};

// The report as UTF-8 text (names that are not valid UTF-8 are escaped as \xHH), for a run in
// the given block mode.
std::string batchReport(const std::vector<ReportEntry>& entries, BlockMode mode);

// "1 file", "2 files": the count and the word, singular for a count of one.
std::string countOf(long long count, const char* singular, const char* plural);
