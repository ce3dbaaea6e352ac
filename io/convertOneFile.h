// SPDX-License-Identifier: MIT
// The steps that turn the bytes of one input into its output file, the same for both programs:
// check the output, open it, convert into it, finish the last piece, put it in place. Each
// program says what an outcome means in its own words.
#pragma once

#include "emit/lineSink.h"
#include "io/outputFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum class FileOutcome {
    Converted,            // the output is in place (or, with SkipUnchanged, was already)
    ReplacesInput,        // the output names the input itself, also through a link
    SymbolicLink,         // the output is a symbolic link, also a dangling one
    CannotWrite,          // detail holds the system's reason
    LineTooLarge,         // an output line would be too large to hold in memory
    OutputTooLarge,       // the output grew beyond the limit; detail holds it ("17 MiB")
    ChangedSinceWritten,  // the existing output is not what f77cxx wrote: kept
    ChangedWhileCompared, // the existing output changed while it was compared: kept
    OutOfMemory,
};

// What to do with a file that the output replaced, still open after the commit.
enum class ReplacedFile { Close, HandBack };

struct FileResult {
    FileOutcome outcome = FileOutcome::Converted;
    std::string detail;
    bool unchanged = false; // the output already held these bytes and was left alone
    int replacedFile = -1;  // with HandBack: the replaced output, for the caller to close
};

struct OutputTarget {
    const std::string& inputPath;
    const std::string& outputPath;
    WritePolicy policy;
    ReplacedFile replaced;
    ChangedOutput changed = ChangedOutput::Replace;
    int folder = -1;      // the output's folder, open; -1: the folder outputPath names
    mode_t widest = 0777; // a new output gets no permission bit the input lacks
    std::uint64_t maxOutputSize = UINT64_MAX;
};

// The default bound on an output: 16 times its input and 1 MiB, far beyond any real source, so
// that a few megabytes of deeply nested loops cannot fill a disk.
std::uint64_t defaultOutputLimit(std::uint64_t inputSize);

// Runs the pass over the bytes into the sink; false when an output line would be too large.
using ConvertStep = std::function<bool(std::string&& bytes, LineSink& sink)>;
// Makes what the output needs once it is known to be writable (its folder); false with the
// system's reason.
using PrepareStep = std::function<bool(std::string& reason)>;

FileResult convertOneFile(std::string&& bytes, const OutputTarget& target,
                          const ConvertStep& convert, const PrepareStep& prepare = {});
// The same ladder for bytes made beforehand (the files the typed mode writes beside the
// outputs): checked, written and put in place as an output is. The input path may be empty.
FileResult writeOneFile(std::string_view bytes, const OutputTarget& target);
