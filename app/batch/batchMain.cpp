// SPDX-License-Identifier: MIT
// Entry point of f77cxx-batch: the same conversion as f77cxx for whole trees from the command
// line, in parallel, without a display.
#include "app/batch/batchOptions.h"
#include "app/batch/batchRun.h"
#include "io/fileIo.h"
#include "io/infoFile.h"
#include "io/replacingFile.h"

#include <QCoreApplication>
#include <malloc.h>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Closed standard streams are held on /dev/null before any file is opened, so that no
    // output file can become one of them; the run still sees them as closed.
    BatchStreams streams = standardStreams();
    installTemporaryFileCleanup();
    // Per-file buffers of a few hundred kilobytes would otherwise be mapped and unmapped for
    // every file, and each unmapping stalls every worker thread of the process.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // The arguments as bytes, before the toolkit sees them.
    const std::vector<std::string> arguments(argv, argv + argc);
    QCoreApplication app(argc, argv);
    BatchOptions options;
    std::string text;
    switch (parseBatchOptions(arguments, options, text)) {
    case ParseOutcome::ExitSuccess:
        writeResult(streams, text);
        return finishStreams(streams) ? 0 : 1;
    case ParseOutcome::UsageError:
        writeMessage(streams, "f77cxx-batch: " + printableName(text) +
                                  "\nTry 'f77cxx-batch --help' for more information.");
        return 2;
    case ParseOutcome::Run:
        break;
    }
    // The settings are read once, before any worker starts, and only read afterwards.
    if (!options.noInfo) {
        if (!options.infoFile.empty()) {
            std::string reason;
            if (!readInfoFile(options.infoFile, options.conversion, options.maxInputSize,
                              &reason)) {
                writeMessage(streams, "f77cxx-batch: " + printableName(options.infoFile) +
                                          ": the settings file cannot be read: " + reason);
                return 2;
            }
        } else {
            readInfoFile("convert.info", options.conversion, options.maxInputSize);
        }
    }
    if (options.structured)
        options.conversion.StructuredBlocks = 1;
    if (options.cxxForms)
        options.conversion.CxxForms = 1;
    if (options.typed)
        options.conversion.TypedUnits = 1;
    int status = runBatch(options, streams);
    if (!finishStreams(streams) && status == 0)
        status = 1;
    return status;
}
