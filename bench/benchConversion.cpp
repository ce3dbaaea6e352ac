// SPDX-License-Identifier: MIT
// Benchmarks: the LAPACK corpus converted in memory against the floor of merely reading and
// writing the same lines, the single stages on the corpus statements, scaling with input size
// (a linear step takes 4 times as long for 4 times the input), allocations per input line and
// peak memory for one file. Prints a summary table with the goals after the usual output.
#include "convert/options.h"
#include "convert/rewriteTables.h"
#include "emit/conversionPass.h"
#include "emit/lineFinishing.h"
#include "source/sourceLines.h"
#include "syntax/classifyLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <new>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

// Every allocation of this program is counted, so the summary can tell allocations per line.
namespace {
std::size_t allocationCount = 0;
}
void* operator new(std::size_t size) {
    ++allocationCount;
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

struct Corpus {
    bool real = false;
    std::vector<QByteArray> files;
    qint64 bytes = 0;
    qint64 lines = 0;
    std::vector<std::string> sourceLines;
    std::vector<std::string> statements;
    std::vector<std::string> longStatements;
};

QString corpusFolder() {
    QByteArray folder = qgetenv("F77CXX_CORPUS_DIR");
    if (folder.isEmpty()) {
        QProcess process;
        process.start(QStringLiteral(F77CXX_SOURCE_DIR "/../shared/corpus/get-lapack"),
                      QStringList());
        if (process.waitForFinished(600000) && process.exitCode() == 0)
            folder = process.readAllStandardOutput().trimmed();
    }
    return QString::fromLocal8Bit(folder);
}

QByteArray generatedFile(int copies) {
    QByteArray text;
    for (const char* name : {"solver.f", "sum.f", "common.f", "parameter.f"}) {
        QFile file(QStringLiteral(F77CXX_SOURCE_DIR "/tests/data/") + QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text.repeated(copies);
}

const Corpus& corpus() {
    static const Corpus data = [] {
        Corpus c;
        const QString folder = corpusFolder();
        if (!folder.isEmpty() && QDir(folder).exists()) {
            QStringList names;
            QDirIterator it(folder, {"*.f", "*.F"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                names.append(it.next());
            names.sort();
            for (const QString& name : names) {
                QFile file(name);
                if (file.open(QIODevice::ReadOnly))
                    c.files.push_back(file.readAll());
            }
            c.real = !c.files.empty();
        }
        if (!c.real) {
            for (int i = 0; i < 2000; ++i)
                c.files.push_back(generatedFile(8));
        }
        std::string expansion;
        for (const QByteArray& file : c.files) {
            c.bytes += file.size();
            for (std::string_view line :
                 splitSourceLines(std::string_view(file.constData(), std::size_t(file.size())))) {
                ++c.lines;
                c.sourceLines.emplace_back(line);
                const LineClass classified = classifyLine(line, expansion);
                if (classified.kind != StatementKind::Comment &&
                    classified.kind != StatementKind::Blank && !classified.text.empty())
                    c.statements.emplace_back(classified.text);
            }
        }
        for (const std::string& statement : c.statements) {
            const std::string finished = spacePunctuation("    " + statement);
            if (finished.size() > 60)
                c.longStatements.push_back(finished + finished);
        }
        return c;
    }();
    return data;
}

void setCorpusCounters(benchmark::State& state) {
    const Corpus& c = corpus();
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * c.lines);
}

// The whole corpus converted in memory with the given StructuredBlocks value, the rest default.
void convertCorpus(benchmark::State& state, int structuredBlocks) {
    ConversionOptions options;
    options.StructuredBlocks = structuredBlocks;
    const Corpus& c = corpus();
    for (auto _ : state) {
        for (const QByteArray& file : c.files) {
            ByteSink sink;
            sink.bytes.reserve(std::size_t(file.size() + file.size() / 4));
            convertText(std::string_view(file.constData(), std::size_t(file.size())), options,
                        sink);
            benchmark::DoNotOptimize(sink.bytes.data());
        }
    }
    setCorpusCounters(state);
}

void corpusConvert(benchmark::State& state) {
    convertCorpus(state, 0);
}

// Run next to corpusConvert, so the two figures come from one run on one machine.
void corpusConvertStructured(benchmark::State& state) {
    convertCorpus(state, 1);
}

// The same data through the same path with no conversion: split, write each line.
void corpusFloor(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state) {
        for (const QByteArray& file : c.files) {
            ByteSink sink;
            sink.bytes.reserve(std::size_t(file.size() + file.size() / 4));
            for (std::string_view line :
                 splitSourceLines(std::string_view(file.constData(), std::size_t(file.size()))))
                sink.writeLine(line);
            benchmark::DoNotOptimize(sink.bytes.data());
        }
    }
    setCorpusCounters(state);
}

void stageClassify(benchmark::State& state) {
    const Corpus& c = corpus();
    std::string expansion;
    for (auto _ : state) {
        for (const std::string& line : c.sourceLines)
            benchmark::DoNotOptimize(classifyLine(line, expansion));
    }
    state.SetItemsProcessed(state.iterations() * qint64(c.sourceLines.size()));
}

template <typename Stage>
void runStage(benchmark::State& state, const std::vector<std::string>& texts, Stage stage) {
    std::string work;
    for (auto _ : state) {
        for (const std::string& text : texts) {
            work.assign(text);
            stage(work);
            benchmark::DoNotOptimize(work.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * qint64(texts.size()));
}

void stageOperators(benchmark::State& state) {
    runStage(state, corpus().statements, [](std::string& t) { convertLogicalOperators(t); });
}
void stageTypes(benchmark::State& state) {
    runStage(state, corpus().statements, [](std::string& t) { convertTypeNamesToC(t); });
}
void stageEscape(benchmark::State& state) {
    runStage(state, corpus().statements, [](std::string& t) { escapeReservedWords(t); });
}
void stageSpacing(benchmark::State& state) {
    std::string out;
    runStage(state, corpus().statements, [&](std::string& t) {
        out.clear();
        spacePunctuationAfter({}, t, out);
    });
}
void stageSplit(benchmark::State& state) {
    const ConversionOptions options;
    std::string rest;
    runStage(state, corpus().longStatements,
             [&](std::string& t) { benchmark::DoNotOptimize(splitLongLine(options, t, rest)); });
}

// Scaling inputs, each made of n units.
std::string continuationStatement(std::int64_t n) {
    std::string text = "      X = 1\n";
    for (std::int64_t i = 0; i < n; ++i)
        text += "     & + A(I, J)\n";
    return text;
}
std::string longLine(std::int64_t n, bool breaks) {
    std::string text = "      X = ";
    text.reserve(std::size_t(n) + 10);
    for (std::int64_t i = 0; i < n; ++i)
        text += (breaks && i % 7 == 6) ? ',' : 'A';
    return text;
}
std::string ordinaryFile(std::int64_t n) {
    const QByteArray block = generatedFile(1);
    const std::int64_t blockLines = block.count('\n');
    std::string text;
    for (std::int64_t i = 0; i < n / blockLines + 1; ++i)
        text.append(block.constData(), std::size_t(block.size()));
    return text;
}
std::string lineOfTabs(std::int64_t n) {
    return std::string(std::size_t(n), '\t') + "X = 1\n";
}
// n declarations, then one COMMON naming every declared variable.
std::string commonOfManyNames(std::int64_t n) {
    std::string text = "      SUBROUTINE S\n";
    for (std::int64_t i = 0; i < n; ++i)
        text += "      INTEGER NAME" + std::to_string(i) + "\n";
    text += "      COMMON /BLK/ NAME0";
    for (std::int64_t i = 1; i < n; ++i)
        text += ", NAME" + std::to_string(i);
    text += "\n      END\n";
    return text;
}

template <typename Make> void scaling(benchmark::State& state, Make make) {
    ConversionOptions options;
    const std::string input = make(state.range(0));
    for (auto _ : state) {
        ByteSink sink;
        convertText(input, options, sink);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(input.size()));
}

void scaleContinuation(benchmark::State& state) {
    scaling(state, continuationStatement);
}
void scaleLongLineBreaks(benchmark::State& state) {
    scaling(state, [](qint64 n) { return longLine(n, true); });
}
void scaleLongLineNoBreaks(benchmark::State& state) {
    scaling(state, [](qint64 n) { return longLine(n, false); });
}
void scaleFile(benchmark::State& state) {
    scaling(state, ordinaryFile);
}
void scaleTabs(benchmark::State& state) {
    scaling(state, lineOfTabs);
}
void scaleCommon(benchmark::State& state) {
    scaling(state, commonOfManyNames);
}

// Each benchmark runs several times and the summary uses the fastest run: on a shared machine
// the minimum is the figure least disturbed by other work.
double fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

#define F77_BENCH(function)                                                                        \
    BENCHMARK(function)                                                                            \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true)                                                               \
        ->ComputeStatistics("min", fastest)

F77_BENCH(corpusConvert);
F77_BENCH(corpusConvertStructured);
F77_BENCH(corpusFloor);
F77_BENCH(stageClassify);
F77_BENCH(stageOperators);
F77_BENCH(stageTypes);
F77_BENCH(stageEscape);
F77_BENCH(stageSpacing);
F77_BENCH(stageSplit);
F77_BENCH(scaleContinuation)->Arg(5000)->Arg(20000)->Arg(80000);
F77_BENCH(scaleLongLineBreaks)->Arg(250000)->Arg(1000000)->Arg(4000000);
F77_BENCH(scaleLongLineNoBreaks)->Arg(250000)->Arg(1000000)->Arg(4000000);
F77_BENCH(scaleFile)->Arg(50000)->Arg(200000)->Arg(800000);
F77_BENCH(scaleTabs)->Arg(1 << 20)->Arg(4 << 20)->Arg(16 << 20);
F77_BENCH(scaleCommon)->Arg(6250)->Arg(25000)->Arg(100000);

// Allocations of one conversion of the whole corpus, per input line.
double allocationsPerLine() {
    ConversionOptions options;
    const Corpus& c = corpus();
    ByteSink sink;
    const std::size_t before = allocationCount;
    for (const QByteArray& file : c.files) {
        sink.bytes.clear();
        convertText(std::string_view(file.constData(), std::size_t(file.size())), options, sink);
    }
    return double(allocationCount - before) / double(c.lines);
}

// Keeps every run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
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
    char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(argument.constData()),
                    nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0)
        return -1;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) < 0)
        return -1;
    return usage.ru_maxrss;
}

const char* verdict(bool met) {
    return met ? "met" : "NOT MET";
}

} // namespace

// One conversion of the corpus and nothing else, for counting instructions under a profiler:
// the machine's timings vary from run to run, instruction counts do not.
int convertCorpusOnce(int structuredBlocks) {
    ConversionOptions options;
    options.StructuredBlocks = structuredBlocks;
    const Corpus& c = corpus();
    ByteSink sink;
    std::size_t bytes = 0;
    for (const QByteArray& file : c.files) {
        sink.bytes.clear();
        convertText(std::string_view(file.constData(), std::size_t(file.size())), options, sink);
        bytes += sink.bytes.size();
    }
    std::printf("converted %zu files, %lld lines, %zu bytes written\n", c.files.size(),
                static_cast<long long>(c.lines), bytes);
    return 0;
}

int main(int argc, char** argv) {
    // "--convert-corpus-once structured" counts the StructuredBlocks mode instead.
    if ((argc == 2 || argc == 3) && std::string_view(argv[1]) == "--convert-corpus-once")
        return convertCorpusOnce(argc == 3 && std::string_view(argv[2]) == "structured" ? 1 : 0);
    benchmark::Initialize(&argc, argv);
    // Measured first, while this process is still small: a spawned child starts out sharing it.
    char memoryLine[256] = "";
    QTemporaryDir dir;
    const QString big = dir.filePath(QStringLiteral("big.f"));
    const QString empty = dir.filePath(QStringLiteral("empty.f"));
    QFile bigFile(big);
    QFile emptyFile(empty);
    if (bigFile.open(QIODevice::WriteOnly) && emptyFile.open(QIODevice::WriteOnly)) {
        const QByteArray block = generatedFile(200);
        qint64 size = 0;
        while (size < (qint64(64) << 20))
            size += bigFile.write(block);
        bigFile.close();
        emptyFile.close();
        const long baseline = peakKilobytes(empty);
        const long peak = peakKilobytes(big);
        if (baseline > 0 && peak > 0) {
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
    for (const char* stage : {"stageClassify", "stageOperators", "stageTypes", "stageEscape",
                              "stageSpacing", "stageSplit"})
        std::printf("  %-44s %10.3f s per pass over the corpus\n", stage,
                    time(std::string(stage) + "/repeats:5"));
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
        const double r1 = t4 / t1;
        const double r2 = t16 / t4;
        std::printf("  %-44s ratios per 4x input %.2f, %.2f        goal <= 4.5: %s\n", s.name, r1,
                    r2, verdict(r1 <= 4.5 && r2 <= 4.5));
    }

    const double perLine = allocationsPerLine();
    std::printf("  %-44s %10.3f per input line            goal <= 0.1: %s\n",
                "allocations converting the corpus", perLine, verdict(perLine <= 0.1));
    std::printf("  %-44s %10.3f s for 16 MB, %.3f s for 100,000 names     goal < 2 s: %s\n",
                "a line of tabs; a COMMON of many names", time("scaleTabs/16777216/repeats:5"),
                time("scaleCommon/100000/repeats:5"),
                verdict(time("scaleTabs/16777216/repeats:5") < 2 &&
                        time("scaleCommon/100000/repeats:5") < 2));
    std::fputs(memoryLine, stdout);
    benchmark::Shutdown();
    return 0;
}
