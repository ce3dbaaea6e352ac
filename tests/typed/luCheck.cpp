// SPDX-License-Identifier: MIT
// The LU path of LAPACK converted with --typed against the gfortran build of the same files:
// 2,052 factorizations by DGETRF (shapes, leading dimensions and matrices, singular ones among
// them) and 406 cases of the BLAS it calls (DGEMM, DTRSM, DGER, DSCAL, DSWAP, IDAMAX with
// varied shapes, transposes, strides), every output array compared bit for bit. Prints the
// counts and the number of differing bits; exits 1 when any bit differs.
#include "f77cxx.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
// These prototypes follow gfortran's calling convention: arguments go by address, names are lower
// case with a trailing underscore, and each CHARACTER argument adds a hidden length passed by
// value at the end. That is why dgemm_ ends in two std::size_t and dtrsm_ in four.
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k,
            const double* alpha, const double* a, const int* lda, const double* b, const int* ldb,
            const double* beta, double* c, const int* ldc, std::size_t, std::size_t);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m,
            const int* n, const double* alpha, const double* a, const int* lda, double* b,
            const int* ldb, std::size_t, std::size_t, std::size_t, std::size_t);
void dger_(const int* m, const int* n, const double* alpha, const double* x, const int* incx,
           const double* y, const int* incy, double* a, const int* lda);
void dscal_(const int* n, const double* da, double* dx, const int* incx);
void dswap_(const int* n, double* dx, const int* incx, double* dy, const int* incy);
int idamax_(const int* n, const double* dx, const int* incx);
}

namespace {

// The same numbers for both builds: a 64-bit linear congruential sequence, in [-1, 1).
struct Numbers {
    std::uint64_t state;
    // Advances state modulo 2^64, then keeps the top 53 bits, which a double holds exactly.
    // Scaling by 2^-52 gives [0, 2) and subtracting 1 gives [-1, 1), with no rounding on the way.
    // For example, a shifted value of 2^52 becomes 0.0.
    double next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return double(state >> 11) * 0x1.0p-52 - 1.0;
    }
    // Draws n values in index order, so the length asked for here decides where the next vector
    // starts in the sequence.
    std::vector<double> vector(std::size_t n) {
        std::vector<double> v(n);
        for (double& x : v)
            x = next();
        return v;
    }
};

// Totals for one group of cases. The callers raise cases themselves, once per case, because one
// case may compare several arrays.
struct Tally {
    long cases = 0;
    long differingBits = 0;
    int reported = 0;
    // Counts differing bits byte by byte, so the test is stricter than ==: 0.0 and -0.0 differ by
    // one bit, while NaNs with the same bits agree.
    void compare(const std::string& what, const void* a, const void* b, std::size_t bytes) {
        long bits = 0;
        const unsigned char* x = static_cast<const unsigned char*>(a);
        const unsigned char* y = static_cast<const unsigned char*>(b);
        for (std::size_t i = 0; i < bytes; ++i)
            bits += __builtin_popcount(unsigned(x[i] ^ y[i]));
        differingBits += bits;
        // reported goes up only when bits is above zero, so the first 20 differences are printed.
        // Later ones still count in differingBits.
        if (bits > 0 && reported++ < 20)
            std::printf("differs: %s (%ld bits)\n", what.c_str(), bits);
    }
    // The byte count comes from a alone, so b must be at least as long. The callers keep to this
    // by making b's vector as a copy of a's before the calls.
    template <class T>
    void compare(const std::string& what, const std::vector<T>& a, const std::vector<T>& b) {
        compare(what, a.data(), b.data(), a.size() * sizeof(T));
    }
};

// Builds the label printed for a difference. Letters passed in the list become longs and show as
// character codes: with 'N' and 'T' a DGEMM label starts "DGEMM 78 84".
std::string name(const char* routine, std::initializer_list<long> values) {
    std::string text = routine;
    for (long v : values)
        text += ' ' + std::to_string(v);
    return text;
}

// Runs 19 row counts, 18 column counts, 2 leading dimensions and 3 seeds, which makes 2,052 cases.
// Each factors two copies of one matrix in place and compares the factors, pivots and INFO.
void factorizations(Tally& tally) {
    // The sizes fall on both sides of 16, 32 and 64. min(m, n) never exceeds 129 here, so ILAENV's
    // block size stays at 16, and both the unblocked and the blocked path of DGETRF get used. Zero
    // rows covers the empty matrix.
    const int rows[] = {0, 1, 2, 3, 4, 5, 7, 8, 11, 16, 17, 31, 32, 33, 63, 64, 65, 100, 129};
    const int columns[] = {1, 2, 3, 4, 5, 7, 8, 11, 16, 17, 31, 32, 33, 63, 64, 65, 100, 129};
    for (int m : rows)
        for (int n : columns)
            for (int extra : {0, 3})
                for (int seed = 1; seed <= 3; ++seed) {
                    // max keeps the leading dimension at 1 or more when m is 0, as LAPACK
                    // requires. An extra of 3 leaves padding below each column, which is compared
                    // too, so a stray write there shows up.
                    const int lda = std::max(1, m) + extra;
                    // Every case seeds its own sequence, so its matrix does not depend on the
                    // cases run before it. Seed 1 with m = 2 and n = 3 starts from 7919 + 262 + 3
                    // = 8184.
                    Numbers numbers{std::uint64_t(seed * 7919 + m * 131 + n)};
                    std::vector<double> a = numbers.vector(std::size_t(lda) * std::size_t(n));
                    // The third matrix of each shape is singular: a zero column, and a row
                    // repeated.
                    if (seed == 3) {
                        // Storage is by column, so element (i, j) is at lda * j + i. This clears
                        // column n / 2, which is column 2 when n is 5 and the whole matrix when n
                        // is 1.
                        for (int i = 0; i < m; ++i)
                            a[std::size_t(lda) * std::size_t(n / 2) + std::size_t(i)] = 0.0;
                        // Row 2 becomes a copy of row 0, which needs at least three rows.
                        if (m > 2)
                            for (int j = 0; j < n; ++j)
                                a[std::size_t(lda) * std::size_t(j) + 2] =
                                    a[std::size_t(lda) * std::size_t(j)];
                    }
                    std::vector<double> b = a;
                    // Both pivot arrays start at -7, which is no valid row number, so an entry
                    // that only one build writes shows as a difference. The length is at least 1
                    // even when m is 0.
                    std::vector<int> ipivA(std::size_t(std::max(1, std::min(m, n))), -7);
                    std::vector<int> ipivB = ipivA;
                    int infoA = -7, infoB = -7;
                    dgetrf_(&m, &n, a.data(), &lda, ipivA.data(), &infoA);
                    DGETRF(m, n, b.data(), lda, ipivB.data(), infoB);
                    const std::string what = name("DGETRF", {m, n, lda, seed});
                    tally.compare(what + " A", a, b);
                    tally.compare(what + " IPIV", ipivA, ipivB);
                    tally.compare(what + " INFO", &infoA, &infoB, sizeof infoA);
                    ++tally.cases;
                }
}

// Elements of a vector of n elements, inc apart.
std::size_t span(int n, int inc) {
    // The stride's sign does not matter for storage: n = 4 with inc = -2 needs 1 + 3 * 2 = 7
    // elements. An empty vector still gets one element, so there is something to point at and to
    // compare, and inc = 0 also gives one.
    return n <= 0 ? 1 : std::size_t(1 + (n - 1) * std::abs(inc));
}

// Makes 2 * 3 * 5 * 3 = 90 cases. B is also tried with 'C', which for real matrices means the same
// as 'T'.
void gemmCases(Tally& tally, Numbers& numbers) {
    const int shapes[][3] = {{0, 3, 2}, {1, 1, 1}, {3, 17, 5}, {17, 3, 33}, {33, 33, 17}};
    // Pairs of alpha and beta: beta 0 overwrites C, beta 1 adds to it, and alpha 0 leaves only the
    // scaling of C.
    const double scalars[][2] = {{1.0, 0.0}, {-0.75, 1.0}, {0.0, 0.5}};
    for (char ta : {'N', 'T'})
        for (char tb : {'N', 'T', 'C'})
            for (const auto& shape : shapes)
                for (const auto& scalar : scalars) {
                    const int m = shape[0], n = shape[1], k = shape[2];
                    // Rows and columns of A as stored, before any transpose. For m = 3, n = 17, k
                    // = 5 and ta = 'T', A is 5 by 3, so lda is 6 and the vector holds 18 values.
                    const int ar = ta == 'N' ? m : k, ac = ta == 'N' ? k : m;
                    const int br = tb == 'N' ? k : n, bc = tb == 'N' ? n : k;
                    const int lda = std::max(1, ar) + 1, ldb = std::max(1, br) + 2,
                              ldc = std::max(1, m);
                    const std::vector<double> a = numbers.vector(std::size_t(lda * ac));
                    const std::vector<double> b = numbers.vector(std::size_t(ldb * bc));
                    std::vector<double> c1 = numbers.vector(std::size_t(ldc * std::max(1, n)));
                    std::vector<double> c2 = c1;
                    // DGEMM is handed zero-terminated strings, while dgemm_ takes the address of
                    // the bare letter and the length 1 at the end of its call.
                    const char tas[2] = {ta, 0}, tbs[2] = {tb, 0};
                    dgemm_(&ta, &tb, &m, &n, &k, &scalar[0], a.data(), &lda, b.data(), &ldb,
                           &scalar[1], c1.data(), &ldc, 1, 1);
                    DGEMM(tas, tbs, m, n, k, scalar[0], a.data(), lda, b.data(), ldb, scalar[1],
                          c2.data(), ldc);
                    tally.compare(name("DGEMM", {ta, tb, m, n, k}), c1, c2);
                    ++tally.cases;
                }
}

// Makes 16 letter combinations * 4 shapes * 2 alphas = 128 cases. The solution overwrites B, so
// each build gets its own copy.
void trsmCases(Tally& tally, Numbers& numbers) {
    const int shapes[][2] = {{1, 1}, {4, 7}, {17, 5}, {33, 33}};
    for (char side : {'L', 'R'})
        for (char uplo : {'U', 'L'})
            for (char trans : {'N', 'T'})
                for (char diag : {'U', 'N'})
                    for (const auto& shape : shapes)
                        for (double alpha : {1.0, -2.5}) {
                            const int m = shape[0], n = shape[1];
                            // The triangle multiplies B from the left or the right, so its order
                            // is m for 'L' and n for 'R'.
                            const int k = side == 'L' ? m : n;
                            const int lda = k + 1, ldb = m + 2;
                            // The entries lie in [-1, 1). The loop below moves the diagonal to
                            // magnitudes between 3 and 5, with alternating signs, so that
                            // divisions by it stay moderate.
                            std::vector<double> a = numbers.vector(std::size_t(lda * k));
                            // A triangle that is well away from singular.
                            for (int i = 0; i < k; ++i)
                                a[std::size_t(i * lda + i)] += i % 2 ? 4.0 : -4.0;
                            std::vector<double> b1 = numbers.vector(std::size_t(ldb * n));
                            std::vector<double> b2 = b1;
                            const char s[2] = {side, 0}, u[2] = {uplo, 0}, t[2] = {trans, 0},
                                       d[2] = {diag, 0};
                            dtrsm_(&side, &uplo, &trans, &diag, &m, &n, &alpha, a.data(), &lda,
                                   b1.data(), &ldb, 1, 1, 1, 1);
                            DTRSM(s, u, t, d, m, n, alpha, a.data(), lda, b2.data(), ldb);
                            tally.compare(name("DTRSM", {side, uplo, trans, diag, m, n}), b1, b2);
                            ++tally.cases;
                        }
}

// Makes 4 * 2 * 2 * 2 = 32 cases of adding alpha * x * y' to a matrix with one padding row.
void gerCases(Tally& tally, Numbers& numbers) {
    const int shapes[][2] = {{1, 1}, {5, 3}, {3, 17}, {33, 31}};
    for (const auto& shape : shapes)
        for (int incx : {1, -2})
            for (int incy : {1, 3})
                for (double alpha : {1.0, -0.375}) {
                    const int m = shape[0], n = shape[1], lda = m + 1;
                    // With a negative stride BLAS starts at the far end of the storage, so the
                    // plain start address is passed. For m = 5 and incx = -2 there are 9 elements
                    // and the first one used is at index 8.
                    const std::vector<double> x = numbers.vector(span(m, incx));
                    const std::vector<double> y = numbers.vector(span(n, incy));
                    std::vector<double> a1 = numbers.vector(std::size_t(lda * n));
                    std::vector<double> a2 = a1;
                    dger_(&m, &n, &alpha, x.data(), &incx, y.data(), &incy, a1.data(), &lda);
                    DGER(m, n, alpha, x.data(), incx, y.data(), incy, a2.data(), lda);
                    tally.compare(name("DGER", {m, n, incx, incy}), a1, a2);
                    ++tally.cases;
                }
}

// Makes 4 * 4 * 3 = 48 cases. The reference DSCAL returns at once for a stride of zero or less, so
// incx = -1 checks that x is left alone.
void scalCases(Tally& tally, Numbers& numbers) {
    for (int n : {0, 1, 7, 33})
        for (int incx : {1, 2, 3, -1})
            for (double alpha : {0.0, -1.5, 3.25}) {
                // Two elements beyond the span catch a write past the end; the gaps between
                // strided elements are compared as well.
                std::vector<double> x1 = numbers.vector(span(n, incx) + 2);
                std::vector<double> x2 = x1;
                dscal_(&n, &alpha, x1.data(), &incx);
                DSCAL(n, alpha, x2.data(), incx);
                tally.compare(name("DSCAL", {n, incx}), x1, x2);
                ++tally.cases;
            }
}

// Makes 4 * 3 * 3 = 36 cases, with strides of mixed sign so that the two vectors may be walked in
// opposite directions. Both are outputs, so both are compared.
void swapCases(Tally& tally, Numbers& numbers) {
    for (int n : {0, 1, 6, 33})
        for (int incx : {1, 2, -1})
            for (int incy : {1, -3, 2}) {
                std::vector<double> x1 = numbers.vector(span(n, incx));
                std::vector<double> y1 = numbers.vector(span(n, incy));
                std::vector<double> x2 = x1, y2 = y1;
                dswap_(&n, x1.data(), &incx, y1.data(), &incy);
                DSWAP(n, x2.data(), incx, y2.data(), incy);
                const std::string what = name("DSWAP", {n, incx, incy});
                tally.compare(what + " X", x1, x2);
                tally.compare(what + " Y", y1, y2);
                ++tally.cases;
            }
}

// Makes 8 * 3 * 3 = 72 cases. n = 0 and incx = 0 take the early return of IDAMAX, whose result is
// 0; other results count from 1.
void amaxCases(Tally& tally, Numbers& numbers) {
    for (int n : {0, 1, 2, 3, 7, 8, 33, 100})
        for (int incx : {1, 2, 0})
            for (int values : {0, 5, 2}) {
                // When values is 0 the numbers stay as drawn. With 5, they become whole numbers
                // from -2 to 7, as values / 2 is an integer division: 0.3 gives int(6.5) - 2 = 4.
                // With 2, they run from -1 to 2.
                std::vector<double> x = numbers.vector(span(n, incx));
                // Few distinct magnitudes make ties, where the first one must win.
                if (values > 0)
                    for (double& v : x)
                        v = double(int((v + 1.0) * values)) - values / 2;
                const int i1 = idamax_(&n, x.data(), &incx);
                const int i2 = IDAMAX(n, x.data(), incx);
                tally.compare(name("IDAMAX", {n, incx, values}), &i1, &i2, sizeof i1);
                ++tally.cases;
            }
}

} // namespace

int main() {
    Tally lu;
    factorizations(lu);
    Tally blas;
    // One sequence runs through all the BLAS cases, so adding, removing or reordering cases
    // changes the data of those after them.
    Numbers numbers{20261221};
    gemmCases(blas, numbers);
    trsmCases(blas, numbers);
    gerCases(blas, numbers);
    scalCases(blas, numbers);
    swapCases(blas, numbers);
    amaxCases(blas, numbers);
    std::printf("factorizations: %ld, differing bits: %ld\n", lu.cases, lu.differingBits);
    std::printf("BLAS cases: %ld, differing bits: %ld\n", blas.cases, blas.differingBits);
    // Neither count can be negative, so the sum is zero only when both are.
    return lu.differingBits + blas.differingBits == 0 ? 0 : 1;
}
