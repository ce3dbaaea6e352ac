// SPDX-License-Identifier: MIT
// The C++ stand-ins for LAPACK's DLAMCH and ILAENV beside the typed conversions of the LU path,
// with the prototypes f77cxx.hpp declares for them (procedures outside the converted tree, read
// off their first calls), computing what lapackStandIns.f computes.
#include "f77cxx.hpp"

double DLAMCH(f77::str<0> CMACH) {
    const struct {
        const char* letters;
        double value;
    } values[] = {{"Ee", 1.1102230246251565e-16},
                  {"Ss", 2.2250738585072014e-308},
                  {"Bb", 2.0},
                  {"Pp", 2.2204460492503131e-16},
                  {"Nn", 53.0},
                  {"Rr", 1.0},
                  {"Mm", -1021.0},
                  {"Uu", 2.2250738585072014e-308},
                  {"Ll", 1024.0},
                  {"Oo", 1.7976931348623157e+308}};
    const char first = CMACH.length() > 0 ? CMACH.data()[0] : ' ';
    for (const auto& entry : values) {
        if (first == entry.letters[0] || first == entry.letters[1])
            return entry.value;
    }
    return 0.0;
}

int ILAENV(int& ISPEC, f77::str<0>, f77::str<0>, int& N1, int& N2, int&, int&) {
    if (ISPEC != 1)
        return 1;
    return std::min(N1, N2) < 200 ? 16 : 64;
}
