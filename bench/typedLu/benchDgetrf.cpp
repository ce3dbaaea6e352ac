// SPDX-License-Identifier: MIT
// DGETRF at n = 500 both ways: LAPACK's LU path converted with --typed and built with g++ -O2,
// against the same files built with gfortran -O2 (with the stand-ins for DLAMCH and ILAENV of
// tests/typed, block size 64). Each iteration factors a fresh copy of one matrix; the copy is
// the same for both. Built and run by scripts/typed-lu, which has the converted files.
#include "f77cxx.hpp"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

extern "C" void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv,
                        int* info);

namespace {

constexpr int order = 500;

const std::vector<double>& matrix() {
    static const std::vector<double> a = [] {
        std::vector<double> values(std::size_t(order) * order);
        std::uint64_t state = 500;
        for (double& x : values) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            x = double(state >> 11) * 0x1.0p-52 - 1.0;
        }
        return values;
    }();
    return a;
}

void dgetrfTyped(benchmark::State& state) {
    std::vector<double> a;
    std::vector<int> ipiv(order);
    int info = 0;
    // Variables, since DGETRF hands M and N to ILAENV, which counts as writing them.
    int m = order, n = order;
    for (auto _ : state) {
        a = matrix();
        DGETRF(m, n, a.data(), order, ipiv.data(), info);
        benchmark::DoNotOptimize(a.data());
    }
}

void dgetrfFortran(benchmark::State& state) {
    std::vector<double> a;
    std::vector<int> ipiv(order);
    int info = 0;
    const int n = order;
    for (auto _ : state) {
        a = matrix();
        dgetrf_(&n, &n, a.data(), &n, ipiv.data(), &info);
        benchmark::DoNotOptimize(a.data());
    }
}

} // namespace

BENCHMARK(dgetrfTyped)->Name("DGETRF n=500, typed C++ (g++ -O2)")->Unit(benchmark::kMillisecond);
BENCHMARK(dgetrfFortran)
    ->Name("DGETRF n=500, FORTRAN (gfortran -O2)")
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
