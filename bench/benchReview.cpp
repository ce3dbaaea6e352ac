// SPDX-License-Identifier: MIT
// Benchmark of the HTML review: the LAPACK corpus converted in memory with the record of where
// each output line came from, and each file's review page made from it (written nowhere), to
// set beside the conversion alone.
#include "app/batch/review/fileReview.h"
#include "benchCorpus.h"
#include "emit/conversionPass.h"
#include "io/chunkSink.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

void corpusConvertWithReview(benchmark::State& state) {
    const ConversionOptions options;
    const Corpus& c = corpus();
    std::size_t pageBytes = 0;
    for (auto _ : state) {
        pageBytes = 0;
        for (const QByteArray& file : c.files) {
            const std::string_view text(file.constData(), std::size_t(file.size()));
            FileReview review(".", "a.f.html");
            ByteSink sink;
            sink.bytes.reserve(std::size_t(file.size() + file.size() / 4));
            std::vector<ForcedClose> closes;
            convertText(text, options, review.sinkBefore(sink, text.size()), nullptr, &closes,
                        &review.origins());
            HtmlStream page([&](const char*, std::size_t size) {
                pageBytes += size;
                return true;
            });
            review.writePageTo(page, "a.f", text, closes);
            benchmark::DoNotOptimize(sink.bytes.data());
        }
    }
    state.counters["page MB"] = double(pageBytes) / 1e6;
    setCorpusCounters(state);
}

double fastest(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

BENCHMARK(corpusConvertWithReview)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", fastest);

} // namespace
