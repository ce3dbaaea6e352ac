// SPDX-License-Identifier: MIT
// The batch program's run: finds the inputs, converts them in parallel, writes the outputs and
// reports, with every message in input order whatever the number of workers.
#pragma once

#include "app/batch/batchOptions.h"
#include "app/batch/batchPlan.h"
#include "app/batch/batchStreams.h"

// Runs the whole batch with settings already in place; returns the exit status: 0, 1 when any
// input failed, 2 when --stdout does not meet exactly one input or the report file would
// replace an input or an output of the run.
int runBatch(const BatchOptions& options, BatchStreams& streams);
