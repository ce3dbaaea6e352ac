// SPDX-License-Identifier: MIT
// File I/O around the pass: reads the input whole (up to the limit) as 8-bit text, streams the
// output into a temporary file that replaces the old output only when everything was written.
#include "io/convertFile.h"
#include "emit/conversionPass.h"
#include "io/outputFileName.h"
#include "io/replacingFile.h"

#include "source/debugOutput.h"

namespace {

// Buffered output is handed over in pieces of about this size.
constexpr std::size_t flushThreshold = std::size_t(1) << 20;

bool fail(std::string* reason, std::string what) {
    if (reason)
        *reason = std::move(what);
    return false;
}

} // namespace

ChunkSink::ChunkSink(Writer write) : write_(std::move(write)) {
    buffer_.bytes.reserve(flushThreshold + flushThreshold / 2);
}

void ChunkSink::writeLine(std::string_view first, std::string_view second) {
    if (!ok_)
        return;
    buffer_.writeLine(first, second);
    if (buffer_.bytes.size() >= flushThreshold)
        flush();
}

void ChunkSink::flush() {
    if (ok_ && !buffer_.bytes.empty() && !write_(buffer_.bytes.data(), buffer_.bytes.size()))
        ok_ = false;
    buffer_.bytes.resize(0); // keeps the capacity
}

bool ChunkSink::finish() {
    flush();
    std::string().swap(buffer_.bytes);
    return ok_;
}

bool convertFile(const std::string& path, const ConversionOptions& options, std::string* reason,
                 std::uint64_t limit) {
    std::string bytes;
    const ReadResult read = readFileBytes(path, limit, bytes);
    if (!read.ok)
        return fail(reason, read.reason);

    const std::string outputPath = outputFileName(path);
    debugLine(printableName(outputPath));
    // Writing over the input would destroy it; the same test catches links to it.
    std::string detail;
    const OutputCheck check = checkOutput(path, outputPath, &detail);
    if (check == OutputCheck::NotReplaceable)
        return fail(reason, "cannot write: " + detail);
    if (check != OutputCheck::Writable)
        return fail(reason, outputCheckReason(check, detail));

    ReplacingFile output(outputPath);
    if (!output.open()) {
        if (output.reason() == "output is a symbolic link")
            return fail(reason, output.reason());
        return fail(reason, "cannot write: " + output.reason());
    }
    ChunkSink sink([&](const char* data, std::size_t size) { return output.write(data, size); });
    bool converted = false;
    {
        // The pass reads views into the bytes; they are released as soon as it ends.
        const std::string text = std::move(bytes);
        converted = convertText(text, options, sink);
    }
    if (!sink.finish()) {
        output.cancel();
        return fail(reason, "cannot write: " + output.reason());
    }
    if (!converted) {
        output.cancel();
        return fail(reason, "an output line would be too large to hold in memory");
    }
    if (!output.commit()) {
        if (output.reason() == "output is a symbolic link")
            return fail(reason, output.reason());
        return fail(reason, "cannot write: " + output.reason());
    }
    return true;
}
