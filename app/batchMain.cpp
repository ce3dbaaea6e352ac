// Entry point of f77cxx-batch: the same conversion as f77cxx for whole trees from the command
// line, in parallel, without a display.
#include "batchOptions.h"
#include "batchRun.h"
#include "conversionSettings.h"
#include "infoFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <malloc.h>

namespace {

void writeTo(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

} // namespace

int main(int argc, char** argv) {
    // Per-file buffers of a few hundred kilobytes would otherwise be mapped and unmapped for
    // every file, and each unmapping stalls every worker thread of the process.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    QCoreApplication app(argc, argv);
    BatchOptions options;
    QString text;
    switch (parseBatchOptions(QCoreApplication::arguments(), options, text)) {
    case ParseOutcome::ExitSuccess:
        writeTo(stdout, text);
        return 0;
    case ParseOutcome::UsageError:
        writeTo(stderr, QStringLiteral("f77cxx-batch: ") + text +
                            QStringLiteral("\nTry 'f77cxx-batch --help' for more information.\n"));
        return 2;
    case ParseOutcome::Run:
        break;
    }
    // The settings are read once, before any worker starts, and only read afterwards.
    if (!options.noInfo) {
        if (!options.infoFile.isEmpty()) {
            if (!readInfoFile(QFile::encodeName(options.infoFile).toStdString())) {
                writeTo(stderr, QStringLiteral("f77cxx-batch: ") + options.infoFile +
                                    QStringLiteral(": the settings file cannot be read\n"));
                return 2;
            }
        } else {
            readInfoFile("convert.info");
        }
    }
    if (options.structured)
        conversionSettings.StructuredBlocks = 1;
    return runBatch(options);
}
