// SPDX-License-Identifier: MIT
// The benchmark program: runs the benchmarks, then prints a summary table with the goals,
// allocations per input line and peak memory for one file.
#include "benchCorpus.h"
#include "benchTyped.h"
#include "convert/options.h"
#include "emit/conversionPass.h"
#include "emit/lineSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>

// Runs in one of two ways: a single corpus conversion that prints its totals and exits, or the
// full benchmark run. The full run first measures the memory of child processes, then lets
// SummaryReporter collect times by benchmark name while the library prints its table, and finally
// looks those names up to compare the figures with the goals. The lookups depend on exact names,
// so a renamed benchmark, another repetition count or a changed argument needs the same change in
// main.
extern char** environ;

namespace {

// Allocations of one conversion of the whole corpus, per input line.
double allocationsPerLine() {
    ConversionOptions options;
    const Corpus& c = corpus();
    ByteSink sink;
    // Taken after corpus() has returned, so loading the files is not counted. The one sink serves
    // all files, which lets its buffer be reused rather than grown afresh for each. For example,
    // 12,000 allocations over 1,000,000 lines give 0.012.
    const std::size_t before = allocationCount();
    for (const QByteArray& file : c.files) {
        sink.bytes.clear();
        convertText(std::string_view(file.constData(), std::size_t(file.size())), options, sink);
    }
    return double(allocationCount() - before) / double(c.lines);
}

// Keeps every run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    // Called by the library for each batch of finished runs. Times are stored under the full name,
    // so a later run of the same name replaces the earlier one; passing the runs on keeps the
    // normal console table.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1e3;
        // Aggregates are named after the runs with the statistic appended, e.g. "x/repeats:5_min".
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds; // benchmarks report in milliseconds
};

// Peak resident memory of the program converting one file, in kilobytes.
long peakKilobytes(const QString& input) {
    const QByteArray program = QByteArrayLiteral(F77CXX_PROGRAM);
    const QByteArray argument = QFile::encodeName(input);
    // The array points into program and argument, which must stay alive until the spawn; the null
    // pointer ends the list.
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                    nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the child's standard error to /dev/null, so its messages do not mix with the benchmark
    // output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage;
    // wait4 reports the usage of this one child. The children's total from getrusage would keep
    // the largest peak of all children so far, and a small run after a big one would show the
    // wrong figure.
    if (wait4(pid, &status, 0, &usage) < 0)
        return -1;
    return usage.ru_maxrss;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace

// One typed conversion of the corpus, as convertCorpusOnce counts the others.
int convertCorpusTypedOnce() {
    const Corpus& c = corpus();
    const std::size_t bytes = convertCorpusTyped(c);
    std::printf("converted %zu files typed, %lld lines, %zu bytes written\n", c.files.size(),
                static_cast<long long>(c.lines), bytes);
    return 0;
}

// One conversion of the corpus and nothing else, for counting instructions under a profiler:
// the machine's timings vary from run to run, instruction counts do not.
int convertCorpusOnce(int structuredBlocks) {
    ConversionOptions options;
    options.StructuredBlocks = structuredBlocks;
    const Corpus& c = corpus();
    ByteSink sink;
    std::size_t bytes = 0;
    for (const QByteArray& file : c.files) {
        // Emptied for each file, so the size added below is that file's output alone.
        sink.bytes.clear();
        convertText(std::string_view(file.constData(), std::size_t(file.size())), options, sink);
        bytes += sink.bytes.size();
    }
    std::printf("converted %zu files, %lld lines, %zu bytes written\n", c.files.size(),
                static_cast<long long>(c.lines), bytes);
    return 0;
}

int main(int argc, char** argv) {
    // "--convert-corpus-once structured" counts the StructuredBlocks mode instead, "typed" the
    // typed mode.
    if (argc == 3 && std::string_view(argv[1]) == "--convert-corpus-once" &&
        std::string_view(argv[2]) == "typed")
        return convertCorpusTypedOnce();
    // Reached only when the typed mode did not match above. A third argument other than
    // "structured" selects the default mode.
    if ((argc == 2 || argc == 3) && std::string_view(argv[1]) == "--convert-corpus-once")
        return convertCorpusOnce(argc == 3 && std::string_view(argv[2]) == "structured" ? 1 : 0);
    // Takes the library's own options out of argc and argv; the one-shot modes above return before
    // it.
    benchmark::Initialize(&argc, argv);
    // Measured first, while this process is still small: a spawned child starts out sharing it.
    char memoryLine[256] = "";
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.f"));
    const QString empty = dir.filePath(QStringLiteral("empty.f"));
    QFile bigFile(big);
    QFile emptyFile(empty);
    // Opening for writing also creates the files, and the empty one must exist for the baseline
    // run. If either fails, memoryLine stays empty and the summary has no memory row.
    if (bigFile.open(QIODevice::WriteOnly) && emptyFile.open(QIODevice::WriteOnly)) {
        const QByteArray block = generatedFile(200);
        qint64 size = 0;
        // Whole blocks are written until at least 64 MiB is reached, so size, not the nominal 64
        // MB, is the divisor below.
        while (size < (qint64(64) << 20))
            size += bigFile.write(block);
        // Closing flushes the buffered data, so the child process sees the complete file.
        bigFile.close();
        emptyFile.close();
        const long baseline = peakKilobytes(empty);
        const long peak = peakKilobytes(big);
        // A failed measurement returns -1 and drops the row.
        if (baseline > 0 && peak > 0) {
            // The baseline removes what the program needs without any input. With a 20,000 KB
            // baseline, a 151,072 KB peak and a file of 67,108,864 bytes, the difference is
            // 134,217,728 bytes and the ratio 2.00, which still meets the goal.
            const double ratio = double(peak - baseline) * 1024.0 / double(size);
            std::snprintf(
                memoryLine, sizeof memoryLine,
                "  %-44s %6.1f MB peak, %.1f MB baseline: %.2f x the file   goal <= 2: %s\n",
                "memory converting one 64 MB file", peak / 1024.0, baseline / 1024.0, ratio,
                verdict(ratio <= 2));
        }
    }
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const Corpus& c = corpus();
    // Finds the fastest run of a benchmark in seconds. A benchmark that did not run, for instance
    // because a filter left it out, gives 0, which the rows with ratios test for before dividing.
    auto time = [&](const std::string& name) {
        auto it = reporter.seconds.find(name + "_min");
        return it == reporter.seconds.end() ? 0.0 : it->second;
    };
    std::printf("\nSummary, fastest of 5 runs (%s: %zu files, %lld lines, %.1f MB)\n",
                c.real ? "LAPACK corpus" : "generated input", c.files.size(),
                static_cast<long long>(c.lines), c.bytes / 1e6);
    const double convert = time("corpusConvert/repeats:5");
    const double floor = time("corpusFloor/repeats:5");
    if (convert > 0 && floor > 0) {
        // Megabytes are decimal here: 50,000,000 bytes in 0.2 s are 250 MB/s.
        const double mbps = c.bytes / 1e6 / convert;
        std::printf("  %-44s %10.3f s  %8.1f MB/s  %10.0f lines/s   goal >= 200 MB/s: %s\n",
                    "whole corpus in memory", convert, mbps, c.lines / convert,
                    verdict(mbps >= 200));
        std::printf("  %-44s %10.3f s  ratio conversion/floor %.2f   goal <= 3: %s\n",
                    "floor (read and write unchanged)", floor, convert / floor,
                    verdict(convert / floor <= 3));
    }
    const double structured = time("corpusConvertStructured/repeats:5");
    if (convert > 0 && structured > 0)
        std::printf("  %-44s %10.3f s  ratio to the default %.2f   goal <= 1.10: %s\n",
                    "whole corpus with StructuredBlocks", structured, structured / convert,
                    verdict(structured / convert <= 1.10));
    const double typed = time("corpusConvertTyped/repeats:5");
    if (structured > 0 && typed > 0)
        std::printf("  %-44s %10.3f s  ratio to StructuredBlocks %.2f   goal <= 3: %s\n",
                    "whole corpus with TypedUnits (scan included)", typed, typed / structured,
                    verdict(typed / structured <= 3));
    const double reviewed = time("corpusConvertWithReview/repeats:5");
    // The review's own part (recording, keeping the output, making the pages) against the
    // conversion it reviews.
    if (convert > 0 && reviewed > 0)
        std::printf("  %-44s %10.3f s  the review's part %.3f s: %.2f x the conversion   goal <= "
                    "2: %s\n",
                    "whole corpus with its review pages", reviewed, reviewed - convert,
                    (reviewed - convert) / convert, verdict((reviewed - convert) / convert <= 2));
    // The stages have no goal, so no verdict is printed; a stage that did not run shows 0.000.
    for (const char* stage : {"stageClassify", "stageOperators", "stageTypes", "stageEscape",
                              "stageSpacing", "stageSplit"})
        std::printf("  %-44s %10.3f s per pass over the corpus\n", stage,
                    time(std::string(stage) + "/repeats:5"));
    // Each n is the smallest argument the benchmark is registered with; the other two must be 4
    // and 16 times as large, since the lookup builds their names from it.
    const struct {
        const char* name;
        long n;
    } scales[] = {{"scaleContinuation", 5000},
                  {"scaleLongLineBreaks", 250000},
                  {"scaleLongLineNoBreaks", 250000},
                  {"scaleFile", 50000},
                  {"scaleTabs", 1 << 20},
                  {"scaleCommon", 6250}};
    for (const auto& s : scales) {
        const auto at = [&](long n) {
            return time(std::string(s.name) + "/" + std::to_string(n) + "/repeats:5");
        };
        const double t1 = at(s.n);
        const double t4 = at(s.n * 4);
        const double t16 = at(s.n * 16);
        if (t1 <= 0 || t4 <= 0)
            continue;
        // Times of 0.010, 0.040 and 0.170 s give 4.00 and 4.25, within the goal, whereas a
        // quadratic step would give about 16. Two ratios show whether growth worsens at the larger
        // size.
        const double r1 = t4 / t1;
        const double r2 = t16 / t4;
        std::printf("  %-44s ratios per 4x input %.2f, %.2f        goal <= 4.5: %s\n", s.name, r1,
                    r2, verdict(r1 <= 4.5 && r2 <= 4.5));
    }

    // Converts the corpus once more, outside the timed runs.
    const double perLine = allocationsPerLine();
    std::printf("  %-44s %10.3f per input line            goal <= 0.1: %s\n",
                "allocations converting the corpus", perLine, verdict(perLine <= 0.1));
    // These are the largest sizes of the two scaling benchmarks: 16 times 1,048,576 tabs and 16
    // times 6,250 names. Here the absolute time counts, not the growth.
    std::printf("  %-44s %10.3f s for 16 MB, %.3f s for 100,000 names     goal < 2 s: %s\n",
                "a line of tabs; a COMMON of many names", time("scaleTabs/16777216/repeats:5"),
                time("scaleCommon/100000/repeats:5"),
                verdict(time("scaleTabs/16777216/repeats:5") < 2 &&
                        time("scaleCommon/100000/repeats:5") < 2));
    // Measured before the benchmarks but printed here, so that it appears with the other summary
    // rows.
    std::fputs(memoryLine, stdout);
    benchmark::Shutdown();
    return 0;
}
