// SPDX-License-Identifier: MIT
// Converts one input of a batch run, on whichever worker takes it, and keeps its messages for
// the main thread.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/batchPlan.h"
#include "app/batch/batchStreams.h"

#include <mutex>
#include <set>
#include <string>

// What the workers of one run share.
struct RunContext {
    const BatchOptions& options;
    BatchStreams& streams;
    bool wantRecords;
    std::mutex folderMutex;
    std::set<std::string> folders; // output folders made in this run
};

// "f77cxx-batch: PATH: reason", the path printable.
std::string message(const std::string& path, const std::string& reason);
// The item's path, or "standard input".
std::string displayName(const BatchItem& item);

// Converts the item, filling in its result and messages.
void convertItem(RunContext& context, BatchItem& item);
