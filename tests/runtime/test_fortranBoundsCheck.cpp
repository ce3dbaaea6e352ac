// SPDX-License-Identifier: MIT
// The runtime with checked subscripts: a subscript or substring bound outside its bounds stops
// the program with a message that names it and the bounds; inside them nothing happens.
#ifndef F77CXX_BOUNDS_CHECK
#error "this suite is built with F77CXX_BOUNDS_CHECK"
#endif
#include "f77cxx/fortran.hpp"

#include <gtest/gtest.h>

namespace {

// Takes subscripts just outside and just inside the bounds of views, a fixed array and a CHARACTER
// value. The death tests match the message printed before the abort; the others check which
// storage element was reached.
TEST(FortranBoundsCheckDeathTest, BadSubscriptAbortsNamingItAndTheBounds) {
    double store[40] = {};
    const f77::array<double, 2> a(store, 4, 5);
    const f77::array<double, 2> b(store, f77::dim(0, 3), f77::dim(-2, 2));
    const f77::array<double, 2> s(store, 4, f77::star);
    f77::fixed<int, 3, 2> x;
    f77::chars<5> c;
    EXPECT_DEATH(a(5, 1), "subscript 1 is 5, outside 1:4");
    EXPECT_DEATH(a(0, 1), "subscript 1 is 0, outside 1:4");
    EXPECT_DEATH(a(1, 6), "subscript 2 is 6, outside 1:5");
    EXPECT_DEATH(b(-1, 0), "subscript 1 is -1, outside 0:3");
    EXPECT_DEATH(b(0, 3), "subscript 2 is 3, outside -2:2");
    // An assumed-size dimension has no upper bound to test, so only a subscript below the lower
    // one fails. The star is escaped because the expected text is a regular expression.
    EXPECT_DEATH(s(1, 0), "subscript 2 is 0, below 1:\\*");
    const f77::array<double, 1> w(store, f77::dim(0, f77::star));
    EXPECT_DEATH(w(-1), "subscript 1 is -1, below 0:\\*");
    EXPECT_DEATH(x(3, 3), "subscript 2 is 3, outside 1:2");
    EXPECT_DEATH(c(0, 2), "substring bound 1 is 0, outside 1:5");
    EXPECT_DEATH(c(2, 6), "substring bound 2 is 6, outside 1:5");
    EXPECT_DEATH(f77::range(1, 5, 0), "step is zero");
}

TEST(FortranBoundsCheck, SubscriptsInsideTheirBoundsPass) {
    double store[40] = {};
    const f77::array<double, 2> b(store, f77::dim(0, 3), f77::dim(-2, 2));
    b(3, 2) = 1.0;
    // (3-0) + (2+2)*4 = 19.
    EXPECT_EQ(store[19], 1.0);
    const f77::array<double, 2> s(store, 4, f77::star);
    s(4, 10) = 2.0;
    // 3 + 9*4 = 39, the last element of the store.
    EXPECT_EQ(store[39], 2.0);
    f77::chars<5> c = "ABCDE";
    // A substring whose end lies before its start is empty, and its bounds are not checked, even 9
    // of 5.
    EXPECT_TRUE(c(5, 4) == "");
    EXPECT_TRUE(c(9, 2) == "");
    EXPECT_TRUE(c(5, 5) == "E");
}

} // namespace
