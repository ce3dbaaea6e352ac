// SPDX-License-Identifier: MIT
// Benchmarks: the LAPACK corpus converted in memory against the floor of merely reading and
// writing the same lines, the single stages on the corpus statements, and scaling with input
// size (a linear step takes 4 times as long for 4 times the input).
#include "benchCorpus.h"
#include "benchTyped.h"
#include "convert/options.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementFinishing.h"
#include "emit/conversionPass.h"
#include "emit/lineCut.h"
#include "emit/lineFinishing.h"
#include "emit/lineSink.h"
#include "source/sourceLines.h"
#include "syntax/classifyLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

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

// The typed mode on the same corpus, scan and tree included: its time against
// corpusConvertStructured's is the ratio the summary checks.
void corpusConvertTyped(benchmark::State& state) {
    const Corpus& c = corpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(convertCorpusTyped(c));
    setCorpusCounters(state);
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
    runStage(state, corpus().longStatements, [&](std::string& t) {
        benchmark::DoNotOptimize(cutPosition({}, t, options.MaxLineLength));
    });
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
F77_BENCH(corpusConvertTyped);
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

} // namespace
