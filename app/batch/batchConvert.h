// SPDX-License-Identifier: MIT
// Converts one input of a batch run, on whichever worker takes it, and keeps its messages for
// the main thread.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/batchPlan.h"
#include "app/batch/batchStreams.h"

#include "convert/typed/typedTable.h"
#include "io/fileIo.h"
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
    // The typed mode: the tree of the run, read before any input is converted; nullptr when
    // the mode is off.
    const TypedTree* tree = nullptr;
};

// Why an output (or a file written beside the outputs) changed by hand is kept.
constexpr const char keptMessage[] =
    "changed since it was written (or not written by f77cxx); not replaced; use --overwrite";

// "f77cxx-batch: PATH: reason", the path printable.
std::string message(const std::string& path, const std::string& reason);
// The item's path, or "standard input".
std::string displayName(const BatchItem& item);

// Converts the item, filling in its result and messages.
void convertItem(RunContext& context, BatchItem& item);

// Reads the item's input: the bytes held for it when there are, else its file or standard
// input.
ReadResult readItem(RunContext& context, BatchItem& item, std::string& bytes);
// Opens an output root of the run (once: later calls hand back the same folder), made when
// missing under -o. False with the system's reason.
bool openOutputRoot(RunContext& context, const std::string& root, int& folder, std::string& reason);
