// SPDX-License-Identifier: MIT
// The report file is checked like an output before anything is converted.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/batchPlan.h"

#include <string>
#include <vector>

// Never an input or an output of the run, never a link, never a folder. Empty when the report
// may be written, otherwise the message that refuses the run. Relative paths are compared as
// taken from the working directory given.
std::string checkReport(const BatchOptions& options, const std::vector<BatchItem>& items,
                        const std::string& workingDirectory);
