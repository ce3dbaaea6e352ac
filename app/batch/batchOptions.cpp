// SPDX-License-Identifier: MIT
// Command-line options of f77cxx-batch, read with QCommandLineParser. Each argument is handed
// to the parser decoded as Latin-1, one character per byte, and every value is encoded back the
// same way, so a path survives whatever bytes it holds (invalid UTF-8 included).
#include "app/batch/batchOptions.h"

#include <QCommandLineParser>
#include <QStringList>

#include "buildConfig.h"

#include <cctype>

namespace {

// Takes the low byte of each character, which undoes the fromLatin1 decoding in parseBatchOptions:
// the two bytes C3 A9 of a UTF-8 name become two characters there and the same two bytes again
// here. Values taken from the parser have to come back through this function; a conversion to
// UTF-8 would turn those two bytes into four and name another file.
std::string bytesOf(const QString& text) {
    return text.toLatin1().toStdString();
}

} // namespace

// Works in three steps: the leading digits are summed with an overflow check, the rest is matched
// as a suffix, and the value is shifted by the suffix's power of two. The size is assigned only on
// success, so a caller's default survives a refused text. "512K" gives 512 shifted by 10, which is
// 524288.
bool parseSize(const std::string& text, std::uint64_t& size) {
    std::size_t i = 0;
    std::uint64_t value = 0;
    // The cast matters because isdigit is undefined for negative values, which a plain char can
    // hold for bytes above 127. A sign or a leading space is not a digit, so "-1" and " 1" end
    // here with i at 0.
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        const std::uint64_t digit = std::uint64_t(text[i] - '0');
        // Tested before multiplying, since unsigned arithmetic would wrap silently. With value
        // 1844674407370955161 a digit 5 still fits and gives exactly UINT64_MAX, while a digit 6
        // lowers the limit to 1844674407370955160 and is refused.
        if (value > (UINT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
        ++i;
    }
    // Without at least one digit there is no number: the empty text and a bare "K" both fail here.
    if (i == 0)
        return false;
    // Everything after the digits must be one known suffix, so "1.5G" is refused because its
    // remainder is ".5G".
    std::string suffix = text.substr(i);
    for (char& c : suffix)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    int shift = 0;
    if (suffix.empty() || suffix == "B")
        shift = 0;
    else if (suffix == "K" || suffix == "KIB")
        shift = 10;
    else if (suffix == "M" || suffix == "MIB")
        shift = 20;
    else if (suffix == "G" || suffix == "GIB")
        shift = 30;
    else if (suffix == "T" || suffix == "TIB")
        shift = 40;
    else
        return false;
    // Bits shifted out at the top would be lost without notice. For T the limit is UINT64_MAX >>
    // 40, or 16777215, so "16777215T" passes and "16777216T", exactly 2 to the 64th, is refused.
    if (shift > 0 && value > (UINT64_MAX >> shift))
        return false;
    size = value << shift;
    return true;
}

// Runs in a fixed order: syntax, then --help and --version, then copying the values, then checks
// on single values, then checks on combinations. The first failure sets text and returns, leaving
// options partly filled, so they are meant for use only after Run. Nothing is printed here; the
// caller writes text and picks the exit status.
ParseOutcome parseBatchOptions(const std::vector<std::string>& argumentBytes, BatchOptions& options,
                               std::string& text) {
    // The program name stays in the list, because QCommandLineParser::parse takes the first
    // element as the executable and skips it.
    QStringList arguments;
    for (const std::string& argument : argumentBytes)
        arguments.append(QString::fromLatin1(argument.data(), qsizetype(argument.size())));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Converts fixed-form FORTRAN files (*.F, *.f, *.h) into C++ files to finish by hand.\n"
        "Each PATH is a file, or a directory searched recursively; \"-\" reads standard input.\n"
        "Every output carries a record of the bytes written (the extended attribute\n"
        "user.f77cxx.sum, or the hidden file .f77cxx-sums of its folder). An existing output is\n"
        "replaced only while it still matches its record: a file finished by hand, or one not\n"
        "written by f77cxx, is kept and named (status 1) unless --overwrite is given."));
    const QCommandLineOption help({"h", "help"}, QStringLiteral("Show this help and exit."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Show the version and exit."));
    // The third constructor argument, the value name, is what makes an option take a value; the
    // options declared without one are plain switches.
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
    const QCommandLineOption forceWrite(
        QStringLiteral("force-write"),
        QStringLiteral("Rewrite every output: also those that would not change (by default they "
                       "are left alone, time stamps and all) and those changed since they were "
                       "written."));
    const QCommandLineOption overwrite(
        QStringLiteral("overwrite"),
        QStringLiteral("Replace outputs changed since they were written (finished by hand) or "
                       "not written by f77cxx; by default they are kept."));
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
    const QCommandLineOption html(
        QStringLiteral("html"),
        QStringLiteral("Also write an HTML review of the run into DIR: an index of the files by "
                       "the lines left to finish, and per file the source beside the output."),
        QStringLiteral("DIR"));
    const QCommandLineOption maxInputSize(
        QStringLiteral("max-input-size"),
        QStringLiteral("Fail inputs and settings files larger than SIZE bytes (suffixes K, M, "
                       "G, T: powers of 1024; default 1G)."),
        QStringLiteral("SIZE"));
    const QCommandLineOption maxOutputSize(
        QStringLiteral("max-output-size"),
        QStringLiteral("Fail inputs whose output grows beyond SIZE bytes (suffixes as for "
                       "--max-input-size; default 16 times the input and 1M)."),
        QStringLiteral("SIZE"));
    const QCommandLineOption structured(
        QStringLiteral("structured"),
        QStringLiteral("Make the blocks follow the FORTRAN structure (FUNCTION units, DO loops "
                       "closed at their labels, one-line IF statements converted); overrides "
                       "StructuredBlocks in the settings file."));
    const QCommandLineOption cxxForms(
        QStringLiteral("cxx-forms"),
        QStringLiteral("Write FORTRAN-only syntax that has one plain C++ form in C++ (label "
                       "lines, .TRUE., D exponents, powers, intrinsics, arithmetic IF, computed "
                       "GO TO); overrides CxxForms in the settings file."));
    const QCommandLineOption typed(
        QStringLiteral("typed"),
        QStringLiteral("Write the units as typed C++ that compiles (signatures, declarations, "
                       "1-based loops; implies --structured and --cxx-forms), and at the root of "
                       "the output tree (DIR of -o, else beside each PATH) f77cxx.hpp, the "
                       "prototypes of every unit of the run, with a copy of the runtime header "
                       "f77cxx/fortran.hpp, so that the outputs compile with -I that root; "
                       "overrides TypedUnits in the settings file."));
    parser.addOptions({help, version, outputDir, toStdout, noClobber, dryRun, forceWrite, overwrite,
                       info, noInfo, jobs, quiet, report, html, maxInputSize, maxOutputSize,
                       structured, cxxForms, typed});
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("Files or directories to convert."),
                                 QStringLiteral("PATH..."));

    // parse() only reports failure, whereas process() would print and exit by itself; the caller
    // therefore keeps control of its streams and status. The error text can quote an argument, so
    // it goes back through bytesOf as well.
    if (!parser.parse(arguments)) {
        text = bytesOf(parser.errorText());
        return ParseOutcome::UsageError;
    }
    // Tested before any value is checked, so "--help -j 0" prints the help even though 0 workers
    // would be refused. An unknown option has already failed above, even beside --help.
    if (parser.isSet(help)) {
        text = bytesOf(parser.helpText());
        return ParseOutcome::ExitSuccess;
    }
    if (parser.isSet(version)) {
        text = "f77cxx-batch " F77CXX_VERSION "\n";
        return ParseOutcome::ExitSuccess;
    }
    for (const QString& path : parser.positionalArguments())
        options.paths.push_back(bytesOf(path));
    // value() gives an empty string for an option that was not given, and the rest of the program
    // reads an empty string here as "not set". Where an option is repeated, the last value counts.
    options.outputDirectory = bytesOf(parser.value(outputDir));
    options.toStdout = parser.isSet(toStdout);
    options.noClobber = parser.isSet(noClobber);
    options.dryRun = parser.isSet(dryRun);
    options.forceWrite = parser.isSet(forceWrite);
    options.overwrite = parser.isSet(overwrite);
    options.quiet = parser.isSet(quiet);
    options.infoFile = bytesOf(parser.value(info));
    options.noInfo = parser.isSet(noInfo);
    // These three switches are only recorded. main sets the matching fields of options.conversion
    // after it has read the settings file, and that order lets the command line win; a switch not
    // given leaves the file's setting alone.
    options.structured = parser.isSet(structured);
    options.cxxForms = parser.isSet(cxxForms);
    options.typed = parser.isSet(typed);
    options.reportFile = bytesOf(parser.value(report));
    options.reviewFolder = bytesOf(parser.value(html));
    // The table refers to the option objects above instead of copying them, and pairs each with
    // the spelling its message uses.
    const struct {
        const QCommandLineOption& option;
        const char* name;
    } named[] = {{outputDir, "-o"}, {report, "--report"}, {html, "--html"}, {info, "--info"}};
    // An explicit empty argument, as an unset shell variable in -o "$DIR" produces, would look the
    // same as a missing option: outputs would then go beside the inputs instead of under a folder.
    // Only isSet tells the two cases apart.
    for (const auto& entry : named) {
        if (parser.isSet(entry.option) && parser.value(entry.option).isEmpty()) {
            text = std::string(entry.name) + " needs a non-empty argument";
            return ParseOutcome::UsageError;
        }
    }
    // Without -j, jobs keeps its 0, which stands for one worker per core; an explicit 0 is refused
    // by the range check.
    if (parser.isSet(jobs)) {
        bool ok = false;
        options.jobs = parser.value(jobs).toInt(&ok);
        if (!ok || options.jobs < 1 || options.jobs > 1024) {
            text = "-j needs a number of workers from 1 to 1024";
            return ParseOutcome::UsageError;
        }
    }
    // parseSize runs only when the option is set, and writes straight into the field; otherwise
    // the default of 1 GiB stays.
    if (parser.isSet(maxInputSize) &&
        !parseSize(bytesOf(parser.value(maxInputSize)), options.maxInputSize)) {
        text = "--max-input-size needs a size such as 1048576, 512K, 100M or 1G";
        return ParseOutcome::UsageError;
    }
    // A size of 0 is refused because 0 in this field selects the default limit derived from the
    // input. The parse has to come first in the condition, as the comparison reads what it stored.
    if (parser.isSet(maxOutputSize) &&
        (!parseSize(bytesOf(parser.value(maxOutputSize)), options.maxOutputSize) ||
         options.maxOutputSize == 0)) {
        text = "--max-output-size needs a size such as 1048576, 512K, 100M or 1G";
        return ParseOutcome::UsageError;
    }
    if (options.paths.empty()) {
        text = "no PATH given";
        return ParseOutcome::UsageError;
    }
    // Checked on isSet, so the conflict is found whatever file --info names.
    if (parser.isSet(info) && options.noInfo) {
        text = "--info and --no-info exclude each other";
        return ParseOutcome::UsageError;
    }
    // Only the exact argument "-" means standard input; a file of that name can still be given as
    // "./-".
    bool readsStdin = false;
    for (const std::string& path : options.paths)
        readsStdin = readsStdin || path == "-";
    if (readsStdin) {
        if (options.paths.size() > 1) {
            text = "\"-\" (standard input) must be the only PATH";
            return ParseOutcome::UsageError;
        }
        // Standard input has no folder to put an output beside, so it implies --stdout. This must
        // be set before the two checks below, which then also refuse "-" together with --html or
        // -o.
        options.toStdout = true;
    }
    if (options.toStdout && !options.reviewFolder.empty()) {
        text = "--html and --stdout exclude each other";
        return ParseOutcome::UsageError;
    }
    // By now toStdout may come from "-" alone, so "-o out -" ends with this message although
    // --stdout was not typed.
    if (options.toStdout && !options.outputDirectory.empty()) {
        text = "--stdout and --output-dir exclude each other";
        return ParseOutcome::UsageError;
    }
    return ParseOutcome::Run;
}
