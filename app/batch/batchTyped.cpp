// SPDX-License-Identifier: MIT
// The typed mode's scan of a batch run and the files it writes beside the outputs.
#include "app/batch/batchTyped.h"

#include "app/batch/threadPool.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "io/typedTreeFiles.h"

#include <new>
#include <set>
#include <sys/stat.h>

namespace {

void scanItem(RunContext& context, BatchItem& item, TypedFile& file) {
    if (!item.error.empty())
        return;
    // The share of the input budget a scan asks for, as a conversion does. An input that can
    // be read only once (standard input, a pipe or device named as a PATH) is held for its
    // conversion.
    struct stat info;
    const bool regular =
        !item.standardInput && ::stat(item.path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    InputBudget::Share share =
        context.budget.take(regular ? std::uint64_t(info.st_size) : context.options.maxInputSize);
    // A file that runs out of memory here has no units; its conversion then says what failed.
    try {
        std::string bytes;
        const ReadResult read = readItem(context, item, bytes);
        if (read.ok())
            file.units = scanTypedUnits(bytes, context.options.conversion);
        if (!regular) {
            item.inputHeld = true;
            item.heldRead = read;
            item.heldInput = std::move(bytes);
        }
    } catch (const std::bad_alloc&) {
        file.units = std::vector<TypedUnit>();
    }
}

std::string treeFileMessage(const TreeFileResult& written) {
    const FileResult& result = written.result;
    switch (result.outcome) {
    case FileOutcome::Converted:
        break;
    case FileOutcome::ChangedSinceWritten:
        return message(written.path, keptMessage);
    case FileOutcome::ChangedWhileCompared:
        return message(written.path, "changed while being compared");
    case FileOutcome::SymbolicLink:
        return message(written.path, "cannot write: output is a symbolic link");
    case FileOutcome::CannotWrite:
        return message(written.path, "cannot write: " + result.detail);
    case FileOutcome::OutOfMemory:
        return message(written.path, "out of memory");
    case FileOutcome::ReplacesInput:
    case FileOutcome::LineTooLarge:
    case FileOutcome::OutputTooLarge:
        return message(written.path, "cannot write");
    }
    return std::string();
}

} // namespace

TypedTree scanBatchTree(RunContext& context, std::vector<BatchItem>& items, std::size_t workers) {
    const std::size_t count = items.size();
    std::vector<TypedFile> files(count);
    for (std::size_t i = 0; i < count; ++i)
        files[i].path = items[i].path;
    {
        // Scans hold nothing once done but their units, so the workers need no window.
        ThreadPool pool(workers, count, count,
                        [&](std::size_t index) { scanItem(context, items[index], files[index]); });
        for (std::size_t i = 0; i < count; ++i)
            pool.waitFor(i);
    }
    TypedTree tree = buildTypedTree(std::move(files));
    // The tree keeps the files in the order given; each item finds its own by position, and by
    // path should the tree have changed that order.
    for (std::size_t i = 0; i < count; ++i) {
        if (i < tree.files.size() && tree.files[i].path == items[i].path) {
            items[i].typedFile = &tree.files[i];
            continue;
        }
        for (const TypedFile& file : tree.files) {
            if (file.path == items[i].path) {
                items[i].typedFile = &file;
                break;
            }
        }
    }
    return tree;
}

bool writeBatchTreeFiles(RunContext& context, const std::vector<BatchItem>& items,
                         const TypedTree& tree, std::vector<std::string>& messages) {
    const BatchOptions& options = context.options;
    if (options.dryRun || options.toStdout)
        return true;
    const std::string header = typedTreeHeader(tree);
    const WritePolicy policy =
        options.forceWrite ? WritePolicy::Always : WritePolicy::SkipUnchanged;
    const ChangedOutput changed =
        options.forceWrite || options.overwrite ? ChangedOutput::Replace : ChangedOutput::Keep;
    const ExistingFile existing =
        options.noClobber ? ExistingFile::LeaveAlone : ExistingFile::Write;
    bool ok = true;
    std::set<std::string> done;
    for (const BatchItem& item : items) {
        if (!item.error.empty() || item.standardInput || !done.insert(item.outputRoot).second)
            continue;
        int root = -1;
        std::string reason;
        if (!openOutputRoot(context, item.outputRoot, root, reason)) {
            messages.push_back(
                message(treeFilePath(item.outputRoot, typedHeaderName), "cannot write: " + reason));
            ok = false;
            continue;
        }
        for (const TreeFileResult& written :
             writeTypedTreeFiles(root, item.outputRoot, header, policy, changed, existing)) {
            if (written.leftAlone) {
                messages.push_back(message(written.path, "exists, left alone"));
            } else if (written.result.outcome != FileOutcome::Converted) {
                messages.push_back(treeFileMessage(written));
                ok = false;
            }
        }
    }
    return ok;
}
