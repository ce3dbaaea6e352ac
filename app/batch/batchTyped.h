// SPDX-License-Identifier: MIT
// The typed mode's steps of a batch run before any input is converted: every input read and
// scanned on the workers, the tree built from the scans, and its header and the runtime's copy
// written at every output root of the run.
#pragma once

#include "app/batch/batchConvert.h"
#include "app/batch/batchPlan.h"

#include <cstddef>
#include <string>
#include <vector>

// Reads and scans every input that can be tried, on the given number of workers, and builds the
// tree of the run; each such item is then pointed at its scan (item.typedFile). An input that
// cannot be read has no units here and fails later, when it is converted, with its message.
TypedTree scanBatchTree(RunContext& context, std::vector<BatchItem>& items, std::size_t workers);

// Writes f77cxx.hpp and f77cxx/fortran.hpp at each output root of the items (in their order),
// unless the run writes nothing there (--dry-run, --stdout). Messages go to messages in that
// order; false when a file could not be written or was kept because it changed by hand.
bool writeBatchTreeFiles(RunContext& context, const std::vector<BatchItem>& items,
                         const TypedTree& tree, std::vector<std::string>& messages);
