// SPDX-License-Identifier: MIT
// The runtime's COMPLEX arithmetic: division by Smith's method and integer powers, constant
// and variable, in the order gfortran computes them.
#include "f77cxx/fortran.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using Z = std::complex<double>;

TEST(FortranComplex, DividesByTheLargerPartFirst) {
    // |3| < |4|: the ratio 3/4, then (1*0.75+2)/6.25 and (2*0.75-1)/6.25, each exact but the last.
    EXPECT_EQ(f77::div(Z(1, 2), Z(3, 4)), Z(0.44, 0.08));
    EXPECT_EQ(f77::div(Z(1, 2), Z(4, 3)), Z(0.4, 0.2));
    EXPECT_EQ(f77::div(std::complex<float>(3, 0), std::complex<float>(2, 0)),
              std::complex<float>(1.5f, 0));
    // A zero divisor gives what gfortran gives: 0/0 for the ratio.
    const Z q = f77::div(Z(1, 0), Z(-0.0, 0.0));
    EXPECT_TRUE(std::isnan(q.real()) && std::isnan(q.imag()));
}

TEST(FortranComplex, IntegerPowers) {
    const Z z(1.5, -0.25);
    EXPECT_EQ(f77::pow(z, 0), Z(1));
    EXPECT_EQ(f77::pow(z, 1), z);
    EXPECT_EQ(f77::pow(z, 2), z * z);
    EXPECT_EQ(f77::pow(z, 3), z * (z * z));
    EXPECT_EQ(f77::pow(z, 6), (z * z) * ((z * z) * (z * z)));
    EXPECT_EQ(f77::pow(z, -2), f77::div(Z(1), z) * f77::div(Z(1), z));
    // No product by one: a signed zero stays.
    EXPECT_TRUE(std::signbit(f77::pow(Z(-0.0, -0.0), 1).real()));
}

TEST(FortranComplex, VariablePowersAsTheRunTimeLibrary) {
    const Z z(1.5, -0.25);
    EXPECT_EQ(f77::libraryPow(z, 0), Z(1));
    EXPECT_EQ(f77::libraryPow(z, 3), z * (z * z));
    EXPECT_EQ(f77::libraryPow(z, -2), f77::div(Z(1), z) * f77::div(Z(1), z));
    // From one: 1*(1.5-0i) has the imaginary part +0, where the constant power keeps -0.
    EXPECT_FALSE(std::signbit(f77::libraryPow(Z(1.5, -0.0), 1).imag()));
    EXPECT_TRUE(std::signbit(f77::pow(Z(1.5, -0.0), 1).imag()));
    // A zero to a negative power: 1/0 by Smith's method, NaN parts (C's division gives inf).
    EXPECT_TRUE(std::isnan(f77::libraryPow(Z(0.0, 0.0), -1).real()));
}

} // namespace
