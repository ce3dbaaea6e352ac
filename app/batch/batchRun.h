// SPDX-License-Identifier: MIT
// The batch program's run: finds the inputs, converts them in parallel, writes the outputs and
// reports, with every message in input order whatever the number of workers.
#pragma once

#include "convert/blockStack.h"
#include "emit/statementRecord.h"
#include "app/batch/batchOptions.h"

#include <string>
#include <vector>

// Where results and messages go, and what became of writing them. Every write that carries
// results is checked; the first failure on the output is kept for one message at the end.
struct BatchStreams {
    int input = 0;
    int output = 1;
    int error = 2;
    int inputError = 0;  // the input was closed when the program started (EBADF)
    int outputError = 0; // first error writing results to output
    bool errorFailed = false;
    bool wroteOutput = false;
};

// The standard streams, with any of them that was closed at start-up held open on /dev/null
// (so no file the run opens becomes one of them) and remembered as closed.
BatchStreams standardStreams();
// Writes results to the output; false once any write failed.
bool writeResult(BatchStreams& streams, const char* data, std::size_t size);
bool writeResult(BatchStreams& streams, const std::string& text);
// Writes one message line to the error stream; a failure is remembered.
void writeMessage(BatchStreams& streams, const std::string& line);
// Closes the output when results were written to it and reports the first output failure as
// "f77cxx-batch: standard output: REASON". False when the output or the messages failed.
bool finishStreams(BatchStreams& streams);

// One input of the run and what became of it.
struct BatchItem {
    std::string path; // as given or found (bytes)
    bool standardInput = false;
    std::string outputPath; // empty for standard input
    std::string error;      // set when the input cannot even be tried
    bool ok = false;
    std::vector<std::string> messages; // complete lines, names already escaped
    bool unchanged = false;            // the output already held these bytes and was left alone
    int replacedFile = -1;             // the replaced output, open until the main thread closes it
    std::vector<StatementRecord> records;
    std::vector<ForcedClose> forcedCloses;
};

// Expands the PATHs into the list of inputs, in order, with their outputs. Folders are walked
// without following links to folders; names beginning with "." are passed over; a dangling
// link, an unreadable folder and a named file that is not a plain file become items that fail
// with a message.
std::vector<BatchItem> planBatch(const BatchOptions& options);

// Runs the whole batch with settings already in place; returns the exit status: 0, 1 when any
// input failed, 2 when --stdout does not meet exactly one input or the report file would
// replace an input or an output of the run.
int runBatch(const BatchOptions& options, BatchStreams& streams);
