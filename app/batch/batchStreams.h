// SPDX-License-Identifier: MIT
// Where the batch program's results and messages go, and what became of writing them. Every
// write that carries results is checked; the first failure on the output is kept for one
// message at the end.
#pragma once

#include <cstddef>
#include <string>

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
// Writes one message line to the error stream; a failure is remembered, but changes no exit
// status: nothing that failed to be said was a failure of the run.
void writeMessage(BatchStreams& streams, const std::string& line);
// Closes the output when results were written to it and reports the first output failure as
// "f77cxx-batch: standard output: REASON". False when the output failed.
bool finishStreams(BatchStreams& streams);
