// SPDX-License-Identifier: MIT
// One input of a batch run, converted on a worker: read, then to standard output, to nothing
// (--dry-run), or through the one-file ladder into its output.
#include "app/batch/batchConvert.h"

#include "emit/conversionPass.h"
#include "io/chunkSink.h"
#include "io/convertOneFile.h"
#include "io/fileIo.h"

#include <sys/stat.h>

std::string message(const std::string& path, const std::string& reason) {
    return "f77cxx-batch: " + printableName(path) + ": " + reason;
}

std::string displayName(const BatchItem& item) {
    return item.standardInput ? std::string("standard input") : item.path;
}

namespace {

std::string cannotWrite(const std::string& output, const std::string& reason) {
    return "cannot write " + printableName(output) + ": " + reason;
}

// Creates each output folder once per run, not once per file.
bool makeFolder(RunContext& context, const std::string& folder, std::string* reason) {
    std::lock_guard<std::mutex> lock(context.folderMutex);
    if (context.folders.count(folder))
        return true;
    if (!makeDirectories(folder, reason))
        return false;
    context.folders.insert(folder);
    return true;
}

const char* tooLargeLine = "an output line would be too large to hold in memory";

// The batch program's words for an outcome of the ladder that failed.
std::string outcomeMessage(const BatchItem& item, const FileResult& result) {
    const std::string name = displayName(item);
    switch (result.outcome) {
    case FileOutcome::Converted:
        break;
    case FileOutcome::ReplacesInput:
        return message(name, "its output " + printableName(item.outputPath) +
                                 " would replace it; nothing written");
    case FileOutcome::SymbolicLink:
        return message(name, cannotWrite(item.outputPath, "output is a symbolic link"));
    case FileOutcome::CannotWrite:
        return message(name, cannotWrite(item.outputPath, result.detail));
    case FileOutcome::LineTooLarge:
        break;
    }
    return message(name, tooLargeLine);
}

// Converts without keeping the output: for --dry-run, and for the report of a file left alone.
bool convertDiscarding(std::string&& bytes, const ConversionOptions& conversion,
                       std::vector<StatementRecord>* records,
                       std::vector<ForcedClose>* forcedCloses) {
    ChunkSink sink([](const char*, std::size_t) { return true; });
    const std::string text = std::move(bytes);
    const bool converted = convertText(text, conversion, sink, records, forcedCloses);
    sink.finish();
    return converted;
}

ReadResult readItem(RunContext& context, const BatchItem& item, std::string& bytes) {
    if (!item.standardInput)
        return readFileBytes(item.path, context.options.maxInputSize, bytes);
    if (context.streams.inputError != 0)
        return readFailure(context.streams.inputError);
    return readDescriptorBytes(context.streams.input, context.options.maxInputSize, bytes);
}

} // namespace

void convertItem(RunContext& context, BatchItem& item) {
    const BatchOptions& options = context.options;
    const std::string name = displayName(item);
    if (!item.error.empty()) {
        item.messages.push_back(message(name, item.error));
        return;
    }
    std::string bytes;
    const ReadResult read = readItem(context, item, bytes);
    if (!read.ok()) {
        item.messages.push_back(message(name, read.reason));
        return;
    }
    std::vector<StatementRecord>* records = context.wantRecords ? &item.records : nullptr;
    std::vector<ForcedClose>* forcedCloses = context.wantRecords ? &item.forcedCloses : nullptr;

    if (options.toStdout) {
        // The one input of the run, converted on the main thread straight to the output.
        ChunkSink sink([&](const char* data, std::size_t size) {
            return writeResult(context.streams, data, size);
        });
        const bool converted = convertText(bytes, options.conversion, sink, records, forcedCloses);
        const bool written = sink.finish();
        if (!converted)
            item.messages.push_back(message(name, tooLargeLine));
        item.ok = converted && written;
        return;
    }
    if (options.dryRun) {
        item.ok = convertDiscarding(std::move(bytes), options.conversion, records, forcedCloses);
        if (!item.ok)
            item.messages.push_back(message(name, tooLargeLine));
        return;
    }
    struct stat existing;
    if (options.noClobber && ::lstat(item.outputPath.c_str(), &existing) == 0) {
        item.messages.push_back(
            message(name, printableName(item.outputPath) + " exists, left alone"));
        item.ok = !context.wantRecords ||
                  convertDiscarding(std::move(bytes), options.conversion, records, forcedCloses);
        return;
    }
    const PrepareStep makeOutputFolder = [&](std::string& reason) {
        if (options.outputDirectory.empty())
            return true;
        const std::size_t slash = item.outputPath.rfind('/');
        return slash == std::string::npos || slash == 0 ||
               makeFolder(context, item.outputPath.substr(0, slash), &reason);
    };
    const FileResult result = convertOneFile(
        std::move(bytes),
        {item.path, item.outputPath,
         options.forceWrite ? WritePolicy::Always : WritePolicy::SkipUnchanged,
         ReplacedFile::HandBack},
        [&](std::string&& input, LineSink& sink) {
            // The pass reads views into the bytes; they are released as soon as it ends.
            const std::string text = std::move(input);
            return convertText(text, options.conversion, sink, records, forcedCloses);
        },
        makeOutputFolder);
    if (result.outcome != FileOutcome::Converted) {
        item.messages.push_back(outcomeMessage(item, result));
        return;
    }
    item.ok = true;
    item.unchanged = result.unchanged;
    item.replacedFile = result.replacedFile;
}
