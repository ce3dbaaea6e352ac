// SPDX-License-Identifier: MIT
// Benchmarks of the file layer and of deep nesting: standard input and pipes read whole (linear
// in their size however small the pieces they arrive in), and a structured conversion with a
// RETURN at every level of deeply nested DO loops (linear in the depth), and a small file of
// deeply nested loops stopped at the output limit. The complexity lines of the output should
// read O(N).
#include "convert/options.h"
#include "emit/conversionPass.h"
#include "emit/lineSink.h"
#include "io/chunkSink.h"
#include "io/convertOneFile.h"
#include "io/fileIo.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// N MiB written into a pipe in pieces of 64 KiB, read back whole.
void pipeRead(benchmark::State& state) {
    const std::size_t total = std::size_t(state.range(0)) << 20;
    const std::string piece(std::size_t(1) << 16, 'y');
    for (auto _ : state) {
        int ends[2];
        if (::pipe(ends) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        std::thread writer([&] {
            for (std::size_t done = 0; done < total; done += piece.size()) {
                if (::write(ends[1], piece.data(), piece.size()) != ssize_t(piece.size()))
                    break;
            }
            ::close(ends[1]);
        });
        std::string bytes;
        const ReadResult result = readDescriptorBytes(ends[0], std::uint64_t(1) << 40, bytes);
        writer.join();
        ::close(ends[0]);
        if (!result.ok() || bytes.size() != total)
            state.SkipWithError("short read");
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(total));
    state.SetComplexityN(state.range(0));
}

// A function whose body nests N DO loops, each holding an IF ... RETURN.
std::string deepFunction(int depth) {
    std::string text = "      DOUBLE PRECISION FUNCTION F(N)\n";
    for (int i = 1; i <= depth; ++i) {
        const std::string label = std::to_string(10000 + i);
        text += "      DO " + label + " I = 1, N\n";
        text += "      IF (N .LT. 0) RETURN\n";
    }
    for (int i = depth; i >= 1; --i)
        text += " " + std::to_string(10000 + i) + " CONTINUE\n";
    text += "      END\n";
    return text;
}

void deepReturn(benchmark::State& state) {
    ConversionOptions options;
    options.StructuredBlocks = 1;
    options.IndentLength = 0; // the output then grows with the depth, not its square
    const std::string text = deepFunction(int(state.range(0)));
    for (auto _ : state) {
        ByteSink sink;
        convertText(text, options, sink);
        benchmark::DoNotOptimize(sink.bytes.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
    state.SetComplexityN(state.range(0));
}

// N loops nested on one shared label, whose output (quadratic in N through the indentation)
// passes the output limit early: the pass stops there instead of making lines nobody keeps.
void sharedLabelsPastTheLimit(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "      DO 10 I" + std::to_string(i) + " = 1, N\n";
    text += "   10 CONTINUE\n";
    const ConversionOptions options;
    for (auto _ : state) {
        ChunkSink sink([](const char*, std::size_t) { return true; },
                       defaultOutputLimit(text.size()));
        convertText(text, options, sink);
        sink.finish();
        if (!sink.tooLarge())
            state.SkipWithError("the output stayed within the limit");
    }
    state.SetComplexityN(state.range(0));
}

} // namespace

BENCHMARK(sharedLabelsPastTheLimit)
    ->RangeMultiplier(4)
    ->Range(25000, 400000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(pipeRead)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(deepReturn)
    ->RangeMultiplier(4)
    ->Range(12500, 200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

BENCHMARK_MAIN();
