// SPDX-License-Identifier: MIT
// The one-file ladder: nothing is created before the output is known to be writable, and the
// output replaces an earlier one only when every byte was written.
#include "io/convertOneFile.h"

#include "io/chunkSink.h"
#include "io/fileIo.h"

#include <algorithm>
#include <new>
#include <unistd.h>

namespace {

// The part after the last slash, or the whole path when it has none: "out/a.cpp" gives "a.cpp".
// checkOutput splits the path the same way when a folder is open, so the check and the later open
// look at the same entry.
std::string lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileResult failed(FileOutcome outcome, std::string detail = std::string()) {
    FileResult result;
    result.outcome = outcome;
    result.detail = std::move(detail);
    return result;
}

// Turns the state of a failed output into an outcome. A refusal to replace the existing file is
// asked for first, so it keeps its own outcome instead of ending as CannotWrite.
FileResult writeFailed(const OutputFile& file) {
    switch (file.refusal()) {
    case OutputRefusal::ChangedSinceWritten:
        return failed(FileOutcome::ChangedSinceWritten);
    case OutputRefusal::ChangedWhileCompared:
        return failed(FileOutcome::ChangedWhileCompared);
    case OutputRefusal::None:
        break;
    }
    if (file.failure() == WriteFailure::SymbolicLink)
        return failed(FileOutcome::SymbolicLink);
    return failed(FileOutcome::CannotWrite, file.reason());
}

// Fills the open output; Converted when every byte was handed to it.
using FillStep = std::function<FileResult(OutputFile& file)>;

// Declared ahead because both public functions reach it from above its definition.
FileResult writeInto(const OutputTarget& target, const PrepareStep& prepare, const FillStep& fill);

FileResult convertInto(std::string&& bytes, const OutputTarget& target, const ConvertStep& convert,
                       const PrepareStep& prepare) {
    return writeInto(target, prepare, [&](OutputFile& file) {
        ChunkSink sink([&](const char* data, std::size_t size) { return file.write(data, size); },
                       target.maxOutputSize);
        // The bytes are moved away here, so this step can run only once for each input.
        const bool converted = convert(std::move(bytes), sink);
        // The sink still holds the last piece, which must reach the file before the commit. Its
        // failure is looked at before the result of convert, so a full disk or an exceeded limit
        // is not reported as a line too large.
        if (!sink.finish())
            return sink.tooLarge()
                       ? failed(FileOutcome::OutputTooLarge, formatSize(target.maxOutputSize))
                       : writeFailed(file);
        if (!converted)
            return failed(FileOutcome::LineTooLarge);
        return FileResult();
    });
}

} // namespace

std::uint64_t defaultOutputLimit(std::uint64_t inputSize) {
    // The largest input size whose bound still fits in 64 bits; larger sizes are cut to it, so the
    // product cannot wrap. An input of 1 MiB gets 17 MiB, an empty one 1 MiB.
    const std::uint64_t most = (UINT64_MAX - (std::uint64_t(1) << 20)) / 16;
    return std::min(inputSize, most) * 16 + (std::uint64_t(1) << 20);
}

FileResult convertOneFile(std::string&& bytes, const OutputTarget& target,
                          const ConvertStep& convert, const PrepareStep& prepare) {
    // Out of memory fails this file alone: everything it holds is released on the way out,
    // its temporary file removed, and the caller goes on with the next.
    try {
        return convertInto(std::move(bytes), target, convert, prepare);
    } catch (const std::bad_alloc&) {
        return failed(FileOutcome::OutOfMemory);
    }
}

FileResult writeOneFile(std::string_view bytes, const OutputTarget& target) {
    try {
        return writeInto(target, {}, [&](OutputFile& file) {
            // The size is known beforehand, so too large an output fails before its first byte is
            // written; exactly maxOutputSize bytes still pass.
            if (bytes.size() > target.maxOutputSize)
                return failed(FileOutcome::OutputTooLarge, formatSize(target.maxOutputSize));
            return file.write(bytes.data(), bytes.size()) ? FileResult() : writeFailed(file);
        });
    } catch (const std::bad_alloc&) {
        return failed(FileOutcome::OutOfMemory);
    }
}

namespace {

FileResult writeInto(const OutputTarget& target, const PrepareStep& prepare, const FillStep& fill) {
    // Writing over the input would destroy it; the same test catches links to it.
    std::string detail;
    switch (checkOutput(target.inputPath, target.outputPath, &detail, target.folder)) {
    case OutputCheck::Writable:
        break;
    case OutputCheck::ReplacesInput:
        return failed(FileOutcome::ReplacesInput);
    case OutputCheck::SymbolicLink:
        return failed(FileOutcome::SymbolicLink);
    case OutputCheck::NotReplaceable:
        return failed(FileOutcome::CannotWrite, detail);
    }
    // Runs only after the check has passed, so a refused output leaves no new folder behind. An
    // empty step is skipped.
    if (prepare && !prepare(detail))
        return failed(FileOutcome::CannotWrite, detail);

    OutputFile file = target.folder >= 0
                          ? OutputFile(target.folder, lastComponent(target.outputPath),
                                       target.outputPath, target.policy)
                          : OutputFile(target.outputPath, target.policy);
    file.keepChanged(target.changed);
    file.limitPermissions(target.widest);
    if (!file.open())
        return writeFailed(file);
    const FileResult filled = fill(file);
    // Returning without the commit leaves an earlier output in place.
    if (filled.outcome != FileOutcome::Converted)
        return filled;
    if (!file.commit())
        return writeFailed(file);
    FileResult result;
    result.unchanged = file.unchanged();
    result.replacedFile = file.takeReplaced();
    // The descriptor is negative when there is nothing to close. After closing it is reset, so
    // that the caller cannot use or close a number the system may have given to another file.
    if (target.replaced == ReplacedFile::Close && result.replacedFile >= 0) {
        ::close(result.replacedFile);
        result.replacedFile = -1;
    }
    return result;
}

} // namespace
