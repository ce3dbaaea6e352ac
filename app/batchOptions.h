// Command-line options of f77cxx-batch.
#pragma once

#include <QString>
#include <QStringList>

struct BatchOptions {
    QStringList paths;
    QString outputDirectory;
    bool toStdout = false;
    bool noClobber = false;
    bool dryRun = false;
    bool quiet = false;
    QString infoFile;
    bool noInfo = false;
    int jobs = 0; // 0: one per core
    QString reportFile;
    bool structured = false; // StructuredBlocks for the run, whatever the settings file says
};

enum class ParseOutcome { Run, ExitSuccess, UsageError };

// Parses the arguments (program name first). On ExitSuccess, text holds what --help or
// --version prints; on UsageError, text holds the message.
ParseOutcome parseBatchOptions(const QStringList& arguments, BatchOptions& options, QString& text);
