// SPDX-License-Identifier: MIT
// Converts one input of a batch run, on whichever worker takes it, and keeps its messages for
// the main thread.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/batchPlan.h"
#include "app/batch/batchStreams.h"

#include "io/inputBudget.h"
#include "io/safeDirs.h"

#include <map>
#include <mutex>
#include <string>

// What the workers of one run share.
struct RunContext {
    RunContext(const BatchOptions& options, BatchStreams& streams, bool wantRecords,
               std::uint64_t inputBudget)
        : options(options), streams(streams), wantRecords(wantRecords), budget(inputBudget) {}
    const BatchOptions& options;
    BatchStreams& streams;
    bool wantRecords;
    // The output roots, each opened once in the run.
    std::mutex rootMutex;
    std::map<std::string, FolderHandle> roots;
    // The input bytes the workers hold at once.
    InputBudget budget;
};

// "f77cxx-batch: PATH: reason", the path printable.
std::string message(const std::string& path, const std::string& reason);
// The item's path, or "standard input".
std::string displayName(const BatchItem& item);

// Converts the item, filling in its result and messages.
void convertItem(RunContext& context, BatchItem& item);
