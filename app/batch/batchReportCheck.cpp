// SPDX-License-Identifier: MIT
// The checks of the report file against the run's inputs and outputs.
#include "app/batch/batchReportCheck.h"

#include "app/batch/batchConvert.h"
#include "app/batch/batchPaths.h"
#include "io/fileIo.h"
#include "io/typedTreeFiles.h"

#include <sys/stat.h>

// The report file is checked like an output before anything is converted: never an input or
// an output of the run, never a link, never a folder. Empty when it may be written.
std::string checkReport(const BatchOptions& options, const std::vector<BatchItem>& items,
                        const std::string& workingDirectory) {
    const std::string& report = options.reportFile;
    std::string detail;
    const OutputCheck check = checkOutput(std::string(), report, &detail);
    if (check != OutputCheck::Writable)
        return message(report, "cannot write the report: " + outputCheckReason(check, detail));
    struct stat reportInfo;
    const bool exists = ::stat(report.c_str(), &reportInfo) == 0;
    const std::string key = cleanAbsolute(report, workingDirectory);
    const bool outputsWritten = !options.toStdout && !options.dryRun;
    const auto same = [&](const std::string& path) {
        if (cleanAbsolute(path, workingDirectory) == key)
            return true;
        struct stat info;
        return exists && ::stat(path.c_str(), &info) == 0 && info.st_dev == reportInfo.st_dev &&
               info.st_ino == reportInfo.st_ino;
    };
    for (const BatchItem& item : items) {
        if (item.standardInput)
            continue;
        if (same(item.path))
            return message(report, "the report would replace the input " +
                                       printableName(item.path) + "; nothing converted");
        if (outputsWritten && !item.outputPath.empty() && same(item.outputPath))
            return message(report, "the report would replace the output " +
                                       printableName(item.outputPath) + "; nothing converted");
        // The typed mode also writes the tree's header and the runtime's copy at each root.
        if (outputsWritten && options.conversion.TypedUnits != 0 && item.error.empty()) {
            const std::string header = treeFilePath(item.outputRoot, typedHeaderName);
            const std::string runtime =
                treeFilePath(treeFilePath(item.outputRoot, runtimeFolderName), runtimeHeaderName);
            for (const std::string& written : {header, runtime}) {
                if (same(written))
                    return message(report, "the report would replace the output " +
                                               printableName(written) + "; nothing converted");
            }
        }
    }
    return std::string();
}
