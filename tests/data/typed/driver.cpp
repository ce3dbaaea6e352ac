// SPDX-License-Identifier: MIT
// driver.f in C++: runs the C++ conversions of the routines of src/ on the same data and prints
// every result as the bits of its value, in the same lines, so that the two outputs are equal
// when the conversions compute what the FORTRAN computes.
#include "f77cxx.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int nmax = 40;

void fill(int n, double* x, int seed) {
    for (int i = 1; i <= n; ++i)
        x[i - 1] = double((i * seed * 37 + 11) % 101) / 7.0 - 6.5;
}

void putd(const char* name, int i, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    std::printf("%s %d %016llX\n", name, i, static_cast<unsigned long long>(bits));
}

void putf(const char* name, int i, float s) {
    std::uint32_t bits;
    std::memcpy(&bits, &s, sizeof bits);
    std::printf("%s %d %08X\n", name, i, static_cast<unsigned>(bits));
}

void puti(const char* name, int i, int j) {
    std::printf("%s %d %d\n", name, i, j);
}

} // namespace

int main() {
    double x[nmax], y[nmax], a[6 * 5], b[6 * 6], c[8];
    int nz = 0;
    fill(nmax, x, 1);
    // A FUNCTION with an integer power and a stride.
    for (int n : {0, 1, 7, 40})
        putd("DSUMSQ", n, DSUMSQ(n, x, 1));
    putd("DSUMSQ", 13, DSUMSQ(13, x, 3));
    // An array dummy and a written scalar, a step that is not a number.
    for (int incx = 1; incx <= 3; ++incx) {
        fill(nmax, y, incx + 1);
        y[0] = 0.0;
        y[6] = 0.0;
        DSCALC(nmax / incx, 0.75, y, incx, nz);
        puti("NZERO", incx, nz);
        for (int i = 1; i <= nmax; ++i)
            putd("DSCALC", i, y[i - 1]);
    }
    DSCALC(5, 0.0, y, 2, nz);
    puti("NZERO", 0, nz);
    DSCALC(0, 2.0, y, 1, nz);
    puti("NZERO", -1, nz);
    // A call passing a written dummy on.
    fill(nmax, y, 5);
    DNORMZ(20, y, 2, nz);
    puti("DNORMZ", 0, nz);
    for (int i = 1; i <= nmax; ++i)
        putd("DNORMZ", i, y[i - 1]);
    // A CHARACTER dummy compared.
    for (int k = 1; k <= 3; ++k) {
        for (int j = 1; j <= 5; ++j)
            for (int i = 1; i <= 6; ++i)
                a[(i - 1) + 6 * (j - 1)] = double(10 * i + j);
        for (double& element : b)
            element = -1.0;
        if (k == 1)
            DTRANS("N", 4, 3, a, 6, b, 6);
        if (k == 2)
            DTRANS("T", 4, 3, a, 6, b, 6);
        if (k == 3)
            DTRANS("n", 6, 5, a, 6, b, 6);
        for (int j = 1; j <= 6; ++j)
            for (int i = 1; i <= 6; ++i)
                putd("DTRANS", 100 * k + 10 * i + j, b[(i - 1) + 6 * (j - 1)]);
    }
    // A local array sized by a PARAMETER.
    for (int k = 1; k <= 2; ++k) {
        fill(nmax, y, 3);
        const int n = k == 2 ? 30 : 10;
        DSMOOT(n, y);
        for (int i = 1; i <= n; ++i)
            putd("DSMOOT", 100 * k + i, y[i - 1]);
    }
    // An EXTERNAL function argument.
    DAPPLY(DCUBE, nmax, x, y);
    for (int i = 1; i <= nmax; ++i)
        putd("DAPPLY", i, y[i - 1]);
    // An integer power with an exponent that varies.
    fill(8, c, 7);
    for (int i = 1; i <= nmax; ++i)
        putd("DPOLYV", i, DPOLYV(8, c, x[i - 1] / 3.0));
    // Literal exponents.
    for (int i = 1; i <= nmax; ++i)
        putd("DQUINT", i, DQUINT(x[i - 1] / 2.0));
    // Single precision constants.
    for (int i = 1; i <= nmax; ++i)
        putf("SDAMP", i, SDAMP(float(x[i - 1])));
    // A DO variable read after its loop; a bound the body changes.
    for (int k = -8; k <= 8; k += 4)
        puti("IFIRST", k, IFIRST(nmax, x, double(k)));
    // An arithmetic IF whose expression calls a function.
    puti("ISTEPS", 0, ISTEPS(nmax, x));
    // EXIT and CYCLE.
    puti("ICYCLE", 0, ICYCLE(nmax, x));
    for (int k = 1; k <= 12; k += 11) {
        fill(nmax, y, 2);
        int n = k;
        DSHRNK(n, y);
        puti("DSHRNK", k, n);
        for (int i = 1; i <= 12; ++i)
            putd("DSHRNK", i, y[i - 1]);
    }
    // A COMMON block kept between calls.
    double total = 0.0;
    int calls = 0;
    int seen = 0;
    DSTINI();
    DACCUM(nmax, x);
    DACCUM(11, y);
    DSTGET(total, calls, seen);
    putd("TOTAL", 0, total);
    puti("NCALL", 0, calls);
    puti("NSEEN", 0, seen);
    return 0;
}
