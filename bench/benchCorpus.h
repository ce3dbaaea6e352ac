// SPDX-License-Identifier: MIT
// The input of the benchmarks: the LAPACK corpus (or generated files when it cannot be had),
// its lines and statements, and the count of every allocation of the program.
#pragma once

#include <QByteArray>
#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

struct Corpus {
    bool real = false;
    std::vector<QByteArray> files;
    qint64 bytes = 0;
    qint64 lines = 0;
    std::vector<std::string> sourceLines;
    std::vector<std::string> statements;
    std::vector<std::string> longStatements;
};

// The corpus, loaded once.
const Corpus& corpus();
// The test data files, repeated copies times.
QByteArray generatedFile(int copies);
// Bytes and lines of the corpus per iteration, for the benchmark's figures.
void setCorpusCounters(benchmark::State& state);
// Allocations of this program so far.
std::size_t allocationCount();
