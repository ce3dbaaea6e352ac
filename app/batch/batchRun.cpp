// SPDX-License-Identifier: MIT
// The batch program's run: the plan, a pool of workers that each convert their inputs and
// stream their outputs into place (or leave an unchanged one alone), and the messages and
// progress written in input order by the main thread.
#include "app/batch/batchRun.h"

#include "app/batch/batchConvert.h"
#include "app/batch/batchPaths.h"
#include "app/batch/batchProgress.h"
#include "app/batch/batchReport.h"
#include "app/batch/batchReportCheck.h"
#include "app/batch/batchTyped.h"
#include "app/batch/review/reviewFolder.h"
#include "app/batch/review/reviewRun.h"
#include "app/batch/threadPool.h"
#include "io/fileIo.h"
#include "io/reportPath.h"

#include <algorithm>
#include <optional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

// An item's row of the review's index; a failed one gives the reason of its first message.
ReviewIndexEntry reviewEntryOf(BatchItem& item) {
    const std::string path = item.standardInput ? std::string("-") : item.path;
    if (item.ok) {
        ReviewIndexEntry entry = std::move(item.review);
        entry.path = path;
        return entry;
    }
    ReviewIndexEntry entry;
    entry.path = path;
    const std::string prefix = message(displayName(item), "");
    const std::string first = item.messages.empty() ? std::string("failed") : item.messages.front();
    entry.reason = first.rfind(prefix, 0) == 0 ? first.substr(prefix.size()) : first;
    return entry;
}

} // namespace

int runBatch(const BatchOptions& options, BatchStreams& streams) {
    std::vector<BatchItem> items = planBatch(options);
    // The paths of the plan are read from this folder for the whole run.
    const std::string workingDirectory = currentDirectory();
    const std::size_t count = items.size();
    if (options.toStdout && count != 1) {
        writeMessage(streams, "f77cxx-batch: --stdout needs exactly one input, not " +
                                  std::to_string(count));
        return 2;
    }
    if (!options.reportFile.empty() && options.reportFile != "-") {
        // Only an earlier report or nothing is replaced: a source named by mistake
        // (--report *.f) is never lost, also not with --dry-run.
        std::string why;
        switch (checkReportPath(options.reportFile, reportTitle, &why)) {
        case ReportPathCheck::New:
        case ReportPathCheck::EarlierReport:
        case ReportPathCheck::SymbolicLink: // refused below, as a link
            break;
        case ReportPathCheck::NotAReport:
            writeMessage(streams, "f77cxx-batch: report path " + printableName(options.reportFile) +
                                      " exists and is not a report");
            return 2;
        case ReportPathCheck::Unreadable:
            writeMessage(streams,
                         message(options.reportFile, "cannot read the report path: " + why));
            return 2;
        }
        const std::string refusal = checkReport(options, items, workingDirectory);
        if (!refusal.empty()) {
            writeMessage(streams, refusal);
            return 2;
        }
    }
    const bool review = !options.reviewFolder.empty();
    if (review) {
        const std::string refusal = prepareReview(options.reviewFolder);
        if (!refusal.empty()) {
            writeMessage(streams, "f77cxx-batch: " + refusal);
            return 2;
        }
        std::vector<std::string> relatives;
        relatives.reserve(count);
        for (const BatchItem& item : items)
            relatives.push_back(item.relative);
        std::vector<std::string> pages = reviewPageNames(relatives);
        for (std::size_t i = 0; i < count; ++i)
            items[i].reviewPage = std::move(pages[i]);
    }
    std::vector<ReviewIndexEntry> reviewEntries;
    RunContext context(options, streams, !options.reportFile.empty(), defaultInputBudget());
    std::size_t workers = options.jobs > 0 ? std::size_t(options.jobs)
                                           : std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, std::max<std::size_t>(count, 1));

    // The typed mode reads every input before it converts any: the signatures of each unit
    // depend on the others. The tree's header is in place before the first output.
    bool allOk = true;
    std::optional<TypedTree> tree;
    if (options.conversion.TypedUnits != 0) {
        tree.emplace(scanBatchTree(context, items, workers));
        context.tree = &*tree;
        std::vector<std::string> treeMessages;
        allOk = writeBatchTreeFiles(context, items, *tree, treeMessages);
        for (const std::string& line : treeMessages)
            writeMessage(streams, line);
    }

    // Workers run ahead of the main thread by a bounded number of files: each one in between
    // holds its messages, its report records and perhaps a replaced file still open.
    std::size_t window = workers * 16;
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        window = std::min<std::size_t>(
            window, std::max<std::size_t>(std::size_t(files.rlim_cur) / 2, workers + 1));
    ThreadPool pool(workers, count, window,
                    [&](std::size_t index) { convertItem(context, items[index]); });

    Progress progress(streams, !options.quiet && !options.toStdout, count);
    std::vector<ReportEntry> report;
    for (std::size_t i = 0; i < count; ++i) {
        pool.waitFor(i);
        BatchItem& item = items[i];
        if (item.replacedFile >= 0) {
            ::close(item.replacedFile);
            item.replacedFile = -1;
        }
        pool.release(i + 1);
        progress.show(i + 1, displayName(item));
        if (!item.messages.empty()) {
            progress.clear();
            for (const std::string& line : item.messages)
                writeMessage(streams, line);
        }
        allOk = allOk && item.ok && !item.reviewFailed;
        if (review)
            reviewEntries.push_back(reviewEntryOf(item));
        if (item.ok && context.wantRecords)
            report.push_back({item.standardInput ? std::string("-") : item.path,
                              std::move(item.records), std::move(item.forcedCloses)});
        item.records = std::vector<StatementRecord>();
        item.forcedCloses = std::vector<ForcedClose>();
    }
    progress.clear();

    if (review) {
        const ReviewRun run{reviewSettings(options.conversion), reviewDate()};
        std::string reason;
        if (!finishReview(options.reviewFolder, run, reviewEntries, &reason)) {
            writeMessage(streams,
                         message(options.reviewFolder, "cannot write the review: " + reason));
            allOk = false;
        }
    }
    if (!options.reportFile.empty()) {
        const bool structured =
            options.conversion.StructuredBlocks != 0 || options.conversion.TypedUnits != 0;
        const std::string markdown =
            batchReport(report, structured ? BlockMode::Structured : BlockMode::Counted);
        if (options.reportFile == "-") {
            if (!writeResult(streams, markdown))
                allOk = false;
        } else {
            std::string reason;
            if (!writeOutputFile(options.reportFile, markdown, &reason)) {
                writeMessage(streams,
                             message(options.reportFile, "cannot write the report: " + reason));
                allOk = false;
            }
        }
    }
    return allOk ? 0 : 1;
}
