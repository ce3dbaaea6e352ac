// Command-line options of f77cxx-batch, read with QCommandLineParser.
#include "batchOptions.h"

#include <QCommandLineParser>

#ifndef F77CXX_VERSION
// Stands in when the build passes no version, so --version then prints "f77cxx-batch 0". Any
// replacement must also be a string literal, because it is joined to its neighbours at compile
// time.
#define F77CXX_VERSION "0"
#endif

// Fills options step by step and then checks combinations, so after a UsageError options may be
// partly filled; main goes on to use them only on Run. Nothing is printed and the process is not
// ended here: both are left to the caller, which picks the stream and the exit status from the
// outcome.
ParseOutcome parseBatchOptions(const QStringList& arguments, BatchOptions& options, QString& text) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts fixed-form FORTRAN files (*.F, *.f, *.h) into C++ files to finish by hand.\n"
        "Each PATH is a file, or a directory searched recursively; \"-\" reads standard input."));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption outputDir(
        {"o", "output-dir"},
        QStringLiteral("Write the outputs under DIR, keeping each input's path "
                       "relative to the PATH it was found under."),
        QStringLiteral("DIR"));
    const QCommandLineOption toStdout(
        QStringLiteral("stdout"),
        QStringLiteral("Write the C++ of a single input to standard output."));
    const QCommandLineOption noClobber({"n", "no-clobber"},
                                       QStringLiteral("Leave existing outputs alone."));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"),
                                    QStringLiteral("Convert in memory and report; write nothing."));
    const QCommandLineOption info(
        QStringLiteral("info"),
        QStringLiteral("Read the settings from FILE instead of convert.info in the "
                       "working directory."),
        QStringLiteral("FILE"));
    const QCommandLineOption noInfo(QStringLiteral("no-info"),
                                    QStringLiteral("Use the built-in settings."));
    const QCommandLineOption jobs({"j", "jobs"},
                                  QStringLiteral("Convert with N workers (default: one per core)."),
                                  QStringLiteral("N"));
    const QCommandLineOption quiet({"q", "quiet"}, QStringLiteral("Show no progress."));
    const QCommandLineOption report(
        QStringLiteral("report"),
        QStringLiteral("Write a Markdown summary of what is left to finish by hand "
                       "to FILE (\"-\": standard output)."),
        QStringLiteral("FILE"));
    const QCommandLineOption structured(
        QStringLiteral("structured"),
        QStringLiteral("Make the blocks follow the FORTRAN structure (FUNCTION units, DO loops "
                       "closed at their labels, one-line IF statements converted); overrides "
                       "StructuredBlocks in the settings file."));
    parser.addOptions({help, version, outputDir, toStdout, noClobber, dryRun, info, noInfo, jobs,
                       quiet, report, structured});
    // This only feeds the help text. The parser does not insist on a positional argument, which is
    // why an empty path list is checked separately below.
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Files or directories to convert."),
                                 QStringLiteral("PATH..."));

    // parse() reports an error by its return value, whereas process() would print and exit by
    // itself. It runs before the help test, so an unknown option given along with --help is still
    // a usage error.
    if (!parser.parse(arguments)) {
        text = parser.errorText();
        return ParseOutcome::UsageError;
    }
    // Help and version are answered before the checks on paths, so that both work without a PATH.
    // With both given, help wins.
    if (parser.isSet(help)) {
        text = parser.helpText();
        return ParseOutcome::ExitSuccess;
    }
    if (parser.isSet(version)) {
        text = QStringLiteral("f77cxx-batch " F77CXX_VERSION "\n");
        return ParseOutcome::ExitSuccess;
    }
    options.paths = parser.positionalArguments();
    // value() is empty for an option that was not given, so later code tests these texts with
    // isEmpty() and needs no separate flag.
    options.outputDirectory = parser.value(outputDir);
    options.toStdout = parser.isSet(toStdout);
    options.noClobber = parser.isSet(noClobber);
    options.dryRun = parser.isSet(dryRun);
    options.quiet = parser.isSet(quiet);
    options.infoFile = parser.value(info);
    options.noInfo = parser.isSet(noInfo);
    options.reportFile = parser.value(report);
    options.structured = parser.isSet(structured);
    // Without -j, jobs keeps its 0, which stands for one worker per core. An explicit "-j 0" is
    // refused like "-j 1025", and "-j four" fails through ok.
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || options.jobs < 1 || options.jobs > 1024) {
            text = QStringLiteral("-j needs a number of workers from 1 to 1024");
            return ParseOutcome::UsageError;
        }
    }
    if (options.paths.isEmpty()) {
        text = QStringLiteral("no PATH given");
        return ParseOutcome::UsageError;
    }
    // Tests isSet rather than the file name, so that --info with an empty name also conflicts with
    // --no-info.
    if (parser.isSet(info) && options.noInfo) {
        text = QStringLiteral("--info and --no-info exclude each other");
        return ParseOutcome::UsageError;
    }
    // The parser hands a lone "-" over as a positional argument, not as an option.
    if (options.paths.contains(QStringLiteral("-"))) {
        if (options.paths.size() > 1) {
            text = QStringLiteral("\"-\" (standard input) must be the only PATH");
            return ParseOutcome::UsageError;
        }
        // Standard input has no file name to derive an output name from, so its result goes to
        // standard output. This must come before the next check, so that "-o out -" is refused
        // just like "-o out --stdout a.f".
        options.toStdout = true;
    }
    if (options.toStdout && !options.outputDirectory.isEmpty()) {
        text = QStringLiteral("--stdout and --output-dir exclude each other");
        return ParseOutcome::UsageError;
    }
    return ParseOutcome::Run;
}
