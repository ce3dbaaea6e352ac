// SPDX-License-Identifier: MIT
// The one-file ladder: nothing is created before the output is known to be writable, and the
// output replaces an earlier one only when every byte was written.
#include "io/convertOneFile.h"

#include "io/chunkSink.h"
#include "io/fileIo.h"

#include <unistd.h>

namespace {

FileResult failed(FileOutcome outcome, std::string detail = std::string()) {
    FileResult result;
    result.outcome = outcome;
    result.detail = std::move(detail);
    return result;
}

FileResult writeFailed(const OutputFile& file) {
    if (file.failure() == WriteFailure::SymbolicLink)
        return failed(FileOutcome::SymbolicLink);
    return failed(FileOutcome::CannotWrite, file.reason());
}

} // namespace

FileResult convertOneFile(std::string&& bytes, const OutputTarget& target,
                          const ConvertStep& convert, const PrepareStep& prepare) {
    // Writing over the input would destroy it; the same test catches links to it.
    std::string detail;
    switch (checkOutput(target.inputPath, target.outputPath, &detail)) {
    case OutputCheck::Writable:
        break;
    case OutputCheck::ReplacesInput:
        return failed(FileOutcome::ReplacesInput);
    case OutputCheck::SymbolicLink:
        return failed(FileOutcome::SymbolicLink);
    case OutputCheck::NotReplaceable:
        return failed(FileOutcome::CannotWrite, detail);
    }
    if (prepare && !prepare(detail))
        return failed(FileOutcome::CannotWrite, detail);

    OutputFile file(target.outputPath, target.policy);
    if (!file.open())
        return writeFailed(file);
    ChunkSink sink([&](const char* data, std::size_t size) { return file.write(data, size); });
    const bool converted = convert(std::move(bytes), sink);
    if (!sink.finish())
        return writeFailed(file);
    if (!converted)
        return failed(FileOutcome::LineTooLarge);
    if (!file.commit())
        return writeFailed(file);
    FileResult result;
    result.unchanged = file.unchanged();
    result.replacedFile = file.takeReplaced();
    if (target.replaced == ReplacedFile::Close && result.replacedFile >= 0) {
        ::close(result.replacedFile);
        result.replacedFile = -1;
    }
    return result;
}
