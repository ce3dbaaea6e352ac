// SPDX-License-Identifier: MIT
// One input of a batch run, converted on a worker: read, then to standard output, to nothing
// (--dry-run), or through the one-file ladder into its output.
#include "app/batch/batchConvert.h"

#include "app/batch/review/fileReview.h"
#include "emit/conversionPass.h"
#include "io/chunkSink.h"
#include "io/convertOneFile.h"
#include "io/fileIo.h"

#include <cstdint>
#include <functional>
#include <new>
#include <optional>
#include <sys/stat.h>

std::string message(const std::string& path, const std::string& reason) {
    return "f77cxx-batch: " + printableName(path) + ": " + reason;
}

std::string displayName(const BatchItem& item) {
    return item.standardInput ? std::string("standard input") : item.path;
}

namespace {

FolderCreation folderCreation(const RunContext& context) {
    return context.options.outputDirectory.empty() ? FolderCreation::ExistingOnly
                                                   : FolderCreation::CreateMissing;
}

std::string cannotWrite(const std::string& output, const std::string& reason) {
    return "cannot write " + printableName(output) + ": " + reason;
}

// Opens the item's output folder: its root as named (made under -o when missing), then each
// folder below it without following a link, made when missing under -o.
bool openOutputFolder(RunContext& context, const BatchItem& item, FolderHandle& folder,
                      std::string& reason) {
    int root = -1;
    if (!openOutputRoot(context, item.outputRoot, root, reason))
        return false;
    return openFolderBelow(root, item.outputFolder, folderCreation(context), folder, &reason);
}

// The share of the budget an input asks for: a plain file's size, or the limit for one that
// does not say it (a pipe, a device), which then runs alone when the limit is large.
std::uint64_t inputShare(const RunContext& context, const BatchItem& item) {
    struct stat info;
    if (!item.standardInput && ::stat(item.path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        return std::uint64_t(info.st_size);
    return context.options.maxInputSize;
}

std::uint64_t outputLimit(const BatchOptions& options, std::uint64_t inputSize) {
    return options.maxOutputSize > 0 ? options.maxOutputSize : defaultOutputLimit(inputSize);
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
    case FileOutcome::OutputTooLarge:
        return message(name, "output larger than " + result.detail);
    case FileOutcome::ChangedSinceWritten:
        return message(item.outputPath, keptMessage);
    case FileOutcome::ChangedWhileCompared:
        return message(item.outputPath, "changed while being compared");
    case FileOutcome::OutOfMemory:
        return message(name, "out of memory");
    }
    return message(name, tooLargeLine);
}

// The pass over the text into sink; with a review, through it, so that it keeps the output
// and the record for the file's page.
using Conversion = std::function<bool(std::string_view text, LineSink& sink)>;

// Converts without keeping the output: for --dry-run, and for the report or the review of a
// file left alone. Also an output that would be too large is found out: tooLarge then says so.
bool convertDiscarding(std::string_view text, const Conversion& convert, std::uint64_t limit,
                       bool* tooLarge = nullptr) {
    ChunkSink sink([](const char*, std::size_t) { return true; }, limit);
    const bool converted = convert(text, sink);
    sink.finish();
    if (tooLarge)
        *tooLarge = sink.tooLarge();
    return converted && !sink.tooLarge();
}

// Writes the page of a converted item while its input is still held.
// The page shows the input's lines: it is no more readable than the input.
void writeItemPage(BatchItem& item, FileReview& review, std::string_view text,
                   const std::vector<ForcedClose>& forcedCloses, const ReadResult& read) {
    const std::string path = item.standardInput ? std::string("-") : item.path;
    std::string reason;
    if (!review.writePage(path, text, forcedCloses, mode_t(read.permissions), &reason)) {
        item.messages.push_back(message(displayName(item), "cannot write its review page " +
                                                               printableName(item.reviewPage) +
                                                               ": " + reason));
        item.reviewFailed = true;
    }
    item.review = review.indexEntry(path);
}

void convertItemHeld(RunContext& context, BatchItem& item) {
    const BatchOptions& options = context.options;
    const std::string name = displayName(item);
    std::string bytes;
    const ReadResult read = readItem(context, item, bytes);
    if (!read.ok()) {
        item.messages.push_back(message(name, read.reason));
        return;
    }
    const std::uint64_t limit = outputLimit(options, bytes.size());
    std::vector<StatementRecord>* records = context.wantRecords ? &item.records : nullptr;
    std::vector<ForcedClose>* forcedCloses = context.wantRecords ? &item.forcedCloses : nullptr;
    // With --html the page needs the record, the output and the repaired blocks.
    std::optional<FileReview> review;
    std::vector<ForcedClose> repairs;
    if (!options.reviewFolder.empty()) {
        review.emplace(options.reviewFolder, item.reviewPage);
        if (!forcedCloses)
            forcedCloses = &repairs;
    }
    // The typed mode hands the pass the tree and this input's scan.
    std::optional<TypedInput> typedInput;
    if (context.tree && item.typedFile)
        typedInput.emplace(TypedInput{*context.tree, *item.typedFile});
    const TypedInput* typed = typedInput ? &*typedInput : nullptr;
    const Conversion convert = [&](std::string_view text, LineSink& sink) {
        if (!review)
            return convertText(text, options.conversion, sink, records, forcedCloses, nullptr,
                               typed);
        return convertText(text, options.conversion, review->sinkBefore(sink, text.size()), records,
                           forcedCloses, &review->origins(), typed);
    };

    if (options.toStdout) {
        // The one input of the run, converted on the main thread straight to the output.
        ChunkSink sink([&](const char* data,
                           std::size_t size) { return writeResult(context.streams, data, size); },
                       limit);
        const bool converted =
            convertText(bytes, options.conversion, sink, records, forcedCloses, nullptr, typed);
        const bool written = sink.finish();
        if (sink.tooLarge())
            item.messages.push_back(message(name, "output larger than " + formatSize(limit)));
        else if (!converted && written)
            item.messages.push_back(message(name, tooLargeLine));
        item.ok = converted && written;
        return;
    }
    if (options.dryRun) {
        bool tooLarge = false;
        item.ok = convertDiscarding(bytes, convert, limit, &tooLarge);
        if (!item.ok)
            item.messages.push_back(
                message(name, tooLarge ? "output larger than " + formatSize(limit) : tooLargeLine));
        else if (review)
            writeItemPage(item, *review, bytes, *forcedCloses, read);
        return;
    }
    struct stat existing;
    if (options.noClobber && ::lstat(item.outputPath.c_str(), &existing) == 0) {
        item.messages.push_back(
            message(name, printableName(item.outputPath) + " exists, left alone"));
        item.ok =
            (!context.wantRecords && !review) || convertDiscarding(bytes, convert, UINT64_MAX);
        if (item.ok && review)
            writeItemPage(item, *review, bytes, *forcedCloses, read);
        return;
    }
    FolderHandle folder;
    std::string reason;
    if (!openOutputFolder(context, item, folder, reason)) {
        item.messages.push_back(message(name, cannotWrite(item.outputPath, reason)));
        return;
    }
    OutputTarget target{item.path, item.outputPath,
                        options.forceWrite ? WritePolicy::Always : WritePolicy::SkipUnchanged,
                        ReplacedFile::HandBack};
    target.changed =
        options.forceWrite || options.overwrite ? ChangedOutput::Replace : ChangedOutput::Keep;
    target.folder = folder.get();
    target.widest = mode_t(read.permissions);
    target.maxOutputSize = limit;
    // The input, kept after the pass only for the review's page.
    std::string held;
    const FileResult result =
        convertOneFile(std::move(bytes), target, [&](std::string&& input, LineSink& sink) {
            // The pass reads views into the bytes; they are released as soon as it ends.
            if (review) {
                held = std::move(input);
                return convert(held, sink);
            }
            const std::string text = std::move(input);
            return convert(text, sink);
        });
    if (result.outcome != FileOutcome::Converted) {
        item.messages.push_back(outcomeMessage(item, result));
        return;
    }
    item.ok = true;
    item.unchanged = result.unchanged;
    item.replacedFile = result.replacedFile;
    if (review)
        writeItemPage(item, *review, held, *forcedCloses, read);
}

} // namespace

bool openOutputRoot(RunContext& context, const std::string& root, int& folder,
                    std::string& reason) {
    std::lock_guard<std::mutex> lock(context.rootMutex);
    auto found = context.roots.find(root);
    if (found == context.roots.end()) {
        FolderHandle opened;
        if (!openRootFolder(root, folderCreation(context), opened, &reason))
            return false;
        found = context.roots.emplace(root, std::move(opened)).first;
    }
    folder = found->second.get();
    return true;
}

ReadResult readItem(RunContext& context, BatchItem& item, std::string& bytes) {
    if (item.inputHeld) {
        item.inputHeld = false;
        bytes = std::move(item.heldInput);
        item.heldInput = std::string();
        return item.heldRead;
    }
    if (!item.standardInput)
        return readFileBytes(item.path, context.options.maxInputSize, bytes);
    if (context.streams.inputError != 0)
        return readFailure(context.streams.inputError);
    return readDescriptorBytes(context.streams.input, context.options.maxInputSize, bytes);
}

void convertItem(RunContext& context, BatchItem& item) {
    if (!item.error.empty()) {
        item.messages.push_back(message(displayName(item), item.error));
        return;
    }
    // Large inputs wait until they fit beside those the other workers hold.
    InputBudget::Share share = context.budget.take(inputShare(context, item));
    // Out of memory fails this file alone; what it held is released on the way out.
    try {
        convertItemHeld(context, item);
    } catch (const std::bad_alloc&) {
        item.ok = false;
        item.records = std::vector<StatementRecord>();
        item.forcedCloses = std::vector<ForcedClose>();
        item.messages.push_back(message(displayName(item), "out of memory"));
    }
}
