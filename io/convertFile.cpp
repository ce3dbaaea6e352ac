// SPDX-License-Identifier: MIT
// File I/O around the pass: reads the input whole (up to the limit) as 8-bit text and hands it
// to the one-file ladder, which streams the output into a temporary file that replaces the old
// output only when everything was written.
#include "io/convertFile.h"

#include "emit/conversionPass.h"
#include "io/convertOneFile.h"
#include "io/outputFileName.h"
#include "source/debugOutput.h"

#include <new>

namespace {

bool fail(std::string* reason, std::string what) {
    if (reason)
        *reason = std::move(what);
    return false;
}

} // namespace

std::string fileOutcomeReason(const FileResult& result) {
    switch (result.outcome) {
    case FileOutcome::Converted:
        break;
    case FileOutcome::ReplacesInput:
        return "output would replace the input";
    case FileOutcome::SymbolicLink:
        return "output is a symbolic link";
    case FileOutcome::CannotWrite:
        return "cannot write: " + result.detail;
    case FileOutcome::LineTooLarge:
        return "an output line would be too large to hold in memory";
    case FileOutcome::OutputTooLarge:
        return "output larger than " + result.detail;
    case FileOutcome::ChangedSinceWritten:
        return "changed since it was written (or not written by f77cxx)";
    case FileOutcome::ChangedWhileCompared:
        return "changed while being compared";
    case FileOutcome::OutOfMemory:
        return "out of memory";
    }
    return std::string();
}

bool convertFile(const std::string& path, const ConversionOptions& options, std::string* reason,
                 std::uint64_t limit, const TypedInput* typed) {
    std::string bytes;
    ReadResult read;
    try {
        read = readFileBytes(path, limit, bytes);
    } catch (const std::bad_alloc&) {
        return fail(reason, "out of memory");
    }
    if (!read.ok())
        return fail(reason, read.reason);

    const std::string outputPath = outputFileName(path);
    debugLine(printableName(outputPath));
    OutputTarget target{path, outputPath, WritePolicy::Always, ReplacedFile::Close};
    target.widest = mode_t(read.permissions);
    target.maxOutputSize = defaultOutputLimit(bytes.size());
    const FileResult result =
        convertOneFile(std::move(bytes), target, [&](std::string&& input, LineSink& sink) {
            // The pass reads views into the bytes; they are released as soon as it ends.
            const std::string text = std::move(input);
            return convertText(text, options, sink, nullptr, nullptr, nullptr, typed);
        });
    if (result.outcome != FileOutcome::Converted)
        return fail(reason, fileOutcomeReason(result));
    return true;
}
