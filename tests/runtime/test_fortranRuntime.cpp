// SPDX-License-Identifier: MIT
// The typed-output runtime: array views and local arrays laid out as FORTRAN lays them out,
// CHARACTER values with blank padding, temporaries, DO trip counts and the intrinsics, with the
// powers compared bit for bit to what gfortran computes.
#include "f77cxx/fortran.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Where an element lies in the storage, counted in elements from the first.
template <class A, class... I> std::ptrdiff_t position(const A& a, const double* base, I... at) {
    // Subtracting pointers counts in elements, so the expected positions do not depend on the
    // element's size.
    return &a(at...) - base;
}

// Each subscript less its lower bound is multiplied by the extents before it. For a(2,3) with
// extents 3 and 4 that is 1 + 2*3 = 7; for b(1,0) with bounds 0:2 and -1:1 it is 1 + 1*3 = 4; for
// c(2,7,4) it is 1 + 2*2 + 3*6 = 23.
TEST(FortranArray, SubscriptsAndLowerBoundsGiveColumnMajorPositions) {
    std::vector<double> store(200);
    double* p = store.data();
    const f77::array<double, 1> v(p, 10);
    const f77::array<double, 1> w(p, f77::dim(-3, 3));
    const f77::array<double, 2> a(p, 3, 4);
    const f77::array<double, 2> b(p, f77::dim(0, 2), f77::dim(-1, 1));
    const f77::array<double, 3> c(p, 2, f77::dim(5, 7), 4);
    struct Case {
        std::ptrdiff_t got;
        std::ptrdiff_t want;
    };
    const Case cases[] = {
        {position(v, p, 1), 0},       {position(v, p, 10), 9},       {position(w, p, -3), 0},
        {position(w, p, 0), 3},       {position(w, p, 3), 6},        {position(a, p, 1, 1), 0},
        {position(a, p, 3, 1), 2},    {position(a, p, 1, 2), 3},     {position(a, p, 2, 3), 7},
        {position(a, p, 3, 4), 11},   {position(b, p, 0, -1), 0},    {position(b, p, 1, 0), 4},
        {position(b, p, 2, 1), 8},    {position(c, p, 1, 5, 1), 0},  {position(c, p, 2, 6, 1), 3},
        {position(c, p, 1, 5, 2), 6}, {position(c, p, 2, 7, 4), 23},
    };
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(cases[k].got, cases[k].want) << "case " << k;
}

TEST(FortranArray, FirstSubscriptVariesFastestOverAllSevenDimensions) {
    std::vector<int> store(2 * 3 * 1 * 2 * 2 * 1 * 3);
    const f77::array<int, 7> a(store.data(), 2, f77::dim(0, 2), 1, f77::dim(-1, 0), 2, 1,
                               f77::star);
    // The loops run with the first subscript innermost and store a running count, so element k of
    // the storage must hold k. Swapping two loops would break that wherever both have more than
    // one trip.
    int next = 0;
    for (int i7 = 1; i7 <= 3; ++i7)
        for (int i6 = 1; i6 <= 1; ++i6)
            for (int i5 = 1; i5 <= 2; ++i5)
                for (int i4 = -1; i4 <= 0; ++i4)
                    for (int i3 = 1; i3 <= 1; ++i3)
                        for (int i2 = 0; i2 <= 2; ++i2)
                            for (int i1 = 1; i1 <= 2; ++i1)
                                a(i1, i2, i3, i4, i5, i6, i7) = next++;
    for (int k = 0; k < int(store.size()); ++k)
        ASSERT_EQ(store[std::size_t(k)], k);
}

TEST(FortranArray, AssumedSizeViewPassesOnAsThePointerItViews) {
    double store[12] = {};
    const int lda = 4;
    f77::array<double, 2> a(store, lda, f77::star);
    // 1 + 2*4 = 9, so only the leading extent enters the position; the assumed last one is not
    // needed.
    a(2, 3) = 5.0;
    EXPECT_EQ(store[9], 5.0);
    // The address of a(1,3) is store + 8, so the second element of the view built on it is
    // store[9], the value written above.
    double* element = &a(1, 3);
    const f77::array<double, 1> column(element, f77::star);
    EXPECT_EQ(column(2), 5.0);
    const double* whole = a;
    EXPECT_EQ(whole, store);
    // An extent of -1 marks a dimension whose size is unknown.
    EXPECT_EQ(a.extent(2), -1);
    EXPECT_EQ(a.lower(1), 1);
    // A view of const elements can be laid over writable storage and reads the same positions.
    const f77::array<const double, 2> readOnly(store, lda, f77::star);
    EXPECT_EQ(readOnly(2, 3), 5.0);
}

TEST(FortranArray, AssumedSizeLastDimensionKeepsItsLowerBound) {
    // A( 0:LDA-1, 0:* ), as LAPACK's packed formats declare it.
    double store[12] = {};
    const f77::array<double, 2> a(store, f77::dim(0, 3), f77::dim(0, f77::star));
    // With both lower bounds 0 the position is 1 + 2*4 = 9, which the packed view below reaches
    // directly as element 9.
    a(1, 2) = 7.0;
    EXPECT_EQ(store[9], 7.0);
    EXPECT_EQ(a.lower(2), 0);
    EXPECT_EQ(a.extent(2), -1);
    const f77::array<double, 1> packed(store, f77::dim(0, f77::star));
    EXPECT_EQ(packed(9), 7.0);
}

// An upper bound below the lower one gives extent 0, as FORTRAN has it, and not a negative count.
// It must stay distinct from the -1 of an assumed size.
TEST(FortranArray, ZeroOrNegativeExtentsViewNothing) {
    double store[4] = {};
    const f77::array<double, 2> a(store, 2, -3);
    EXPECT_EQ(a.extent(2), 0);
    const f77::array<double, 1> b(store, f77::dim(1, 0));
    EXPECT_EQ(b.extent(1), 0);
}

// A dummy that reads through the pointer a local array passes.
double sumOfColumn(const double* a_, int lda, int j, int m) {
    // The view is rebuilt from the bare pointer; the leading extent lda alone is enough to find
    // column j.
    const f77::array<const double, 2> a(a_, lda, f77::star);
    double sum = 0;
    for (int i = 1; i <= m; ++i)
        sum += a(i, j);
    return sum;
}

TEST(FortranFixed, LaidOutLikeTheViewAndPassedAsAPointer) {
    f77::fixed<double, 3, 4> x;
    // A local array starts with zero elements.
    EXPECT_EQ(x(3, 4), 0.0);
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 3; ++i)
            x(i, j) = 10 * i + j;
    const double* p = x;
    const f77::array<const double, 2> view(p, 3, 4);
    EXPECT_EQ(&view(2, 3), &x(2, 3));
    // Each element holds 10*i + j. Index 7 is 1 + 2*3, hence element (2,3) with the value 23.
    EXPECT_EQ(p[7], 23.0);
    // x converts to a pointer in the call; column 2 holds 12, 22 and 32.
    EXPECT_EQ(sumOfColumn(x, 3, 2, 3), 12.0 + 22.0 + 32.0);
    static_assert(f77::fixed<int, 2, 3, 4>::size == 24);
    // The initial values fill the storage in order, down the first column and then the second; the
    // elements without a value are zero.
    const f77::fixed<int, 2, 2> data = {1, 2, 3};
    EXPECT_EQ(data(1, 1), 1);
    EXPECT_EQ(data(2, 1), 2);
    EXPECT_EQ(data(1, 2), 3);
    EXPECT_EQ(data(2, 2), 0);
}

TEST(FortranStr, ComparesBlankPadded) {
    const f77::chars<5> ab = "AB";
    const f77::chars<2> abShort = "AB";
    const f77::chars<3> abc = "ABC";
    struct Case {
        bool got;
        bool want;
        const char* what;
    };
    // str<0> takes its length from the actual argument, here 5, while str<1> sees only the first
    // character, so it equals A though ab holds AB.
    const f77::str<0> dummy(ab);
    const f77::str<1> first(ab);
    // The shorter operand counts as extended with blanks. Trailing blanks therefore never decide a
    // comparison, but any other character in the tail does, a tab included.
    const Case cases[] = {
        {ab == abShort, true, "AB/AB padded"},
        {ab == "AB", true, "chars to shorter literal"},
        {ab == "AB   ", true, "chars to same literal"},
        {ab == "AB     ", true, "chars to longer blank literal"},
        {ab == "AB    X", false, "longer literal with non-blank tail"},
        {ab == abc, false, "AB to ABC"},
        {ab != abc, true, "AB differs from ABC"},
        {"A" == first, true, "literal left, one-character dummy"},
        {dummy == "AB", true, "assumed-length dummy"},
        {dummy.length() == 5, true, "assumed length from the actual"},
        {ab == "ab", false, "case matters"},
        {abShort == "A\tB", false, "tab is not blank"},
        {f77::str<0>("") == "   ", true, "empty against blanks"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(FortranStr, SubstringsAreOneBasedAndInclusive) {
    f77::chars<6> s = "ABCDEF";
    EXPECT_TRUE(s(2, 4) == "BCD");
    EXPECT_TRUE(s(6, 6) == "F");
    // An end one below the start gives an empty substring and no error.
    EXPECT_EQ(f77::len(s(3, 2)), 0);
    EXPECT_EQ(f77::len(s(1, 6)), 6);
    // Assigning to a substring follows the same rule as to a whole value: two places take xy and
    // drop the z, and below a single q is followed by a blank.
    s(2, 3) = "xyz";
    EXPECT_TRUE(s == "AxyDEF");
    s(5, 6) = "q";
    EXPECT_TRUE(s == "AxyDq ");
    f77::str<0> dummy(s);
    EXPECT_TRUE(dummy(2, 3) == "xy");
    // The bounds of the second substring count from the start of the first: (2,5) is xyDq, and
    // (2,3) of that is yD.
    EXPECT_TRUE(dummy(2, 5)(2, 3) == "yD");
}

TEST(FortranStr, AssignmentPadsWithBlanksOrTruncates) {
    f77::chars<4> local;
    EXPECT_EQ(std::string(local.data(), 4), "    ");
    struct Case {
        const char* from;
        const char* want;
    };
    const Case literals[] = {{"", "    "}, {"A", "A   "}, {"ABCD", "ABCD"}, {"ABCDEFG", "ABCD"}};
    for (const Case& c : literals) {
        // Filling with a visible character first shows that the next assignment really writes the
        // blanks.
        local = "####";
        // The length is passed explicitly because a plain char pointer does not carry one; the
        // cast is there because the view takes writable bytes, though here it is only read.
        local = f77::str<0>(const_cast<char*>(c.from), std::strlen(c.from));
        EXPECT_EQ(std::string(local.data(), 4), c.want) << c.from;
    }
    // Through a dummy the caller's bytes change, and only N of them.
    char callers[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
    // Eight bytes are offered, but the declared length 3 decides how many the view covers.
    f77::str<3> dummy(callers, 8);
    EXPECT_EQ(dummy.length(), 3u);
    dummy = "Z";
    EXPECT_EQ(std::string(callers, 8), "Z  45678");
    // Constructing a str from another makes a second view of the same bytes, so the assignment to
    // copy below changes the caller's array. The chars values made further down hold bytes of
    // their own.
    f77::str<3> copy = dummy;
    copy = "WXYZ";
    EXPECT_EQ(std::string(callers, 8), "WXY45678");
    f77::chars<2> shortLocal = dummy;
    EXPECT_EQ(std::string(shortLocal.data(), 2), "WX");
    f77::chars<5> longLocal = dummy;
    EXPECT_EQ(std::string(longLocal.data(), 5), "WXY  ");
    // An overlapping substring assignment moves the bytes as one copy.
    f77::chars<6> s = "ABCDEF";
    // A plain forward copy would read bytes it had just overwritten and spread the first A over
    // the whole value.
    s(2, 6) = s(1, 5);
    EXPECT_EQ(std::string(s.data(), 6), "AABCDE");
    // An element of a CHARACTER*1 array (a char) is a value of length 1.
    const char letters[] = {'x', 'y'};
    // A single char is padded like any other value: two places receive y and a blank.
    s(2, 3) = letters[1];
    EXPECT_EQ(std::string(s.data(), 6), "Ay CDE");
    s = letters[0];
    EXPECT_EQ(std::string(s.data(), 6), "x     ");
    dummy = 'Q';
    EXPECT_EQ(std::string(callers, 8), "Q  45678");
}

// Takes the dummy by value with an assumed length, so it reports the length of whatever actual
// argument was passed.
int lengthOf(f77::str<0> s) {
    return int(s.length());
}

TEST(FortranStr, ConcatenationIsAValueOfItsOwn) {
    f77::chars<3> a("AB");
    f77::chars<6> s;
    // a has length 3 and contributes its trailing blank, which gives 3 + 2 + 1 = 6 characters.
    s = f77::cat(a, "XY", a(1, 1));
    EXPECT_EQ(std::string(s.data(), 6), "AB XYA");
    // Passed to a CHARACTER*(*) dummy, it lives to the end of the call.
    EXPECT_EQ(lengthOf(f77::cat(a, "Q")), 4);
    EXPECT_EQ(f77::len(f77::cat(a, a)), 6);
    EXPECT_TRUE(f77::cat("AB", "C") == "ABC  ");
    EXPECT_TRUE(f77::cat("AB", "C") < "ABD");
    // A part may be the target's own bytes: the value is made before it is assigned.
    s = f77::cat(s(4, 6), s(1, 3));
    // s held AB XYA, so the parts are XYA and AB with its blank. Writing the first part straight
    // into s would have destroyed the second.
    EXPECT_EQ(std::string(s.data(), 6), "XYAAB ");
    // One character and four make five; the target of length 4 drops the last.
    const f77::chars<4> t = f77::cat(f77::character(65), "BCDE");
    EXPECT_EQ(std::string(t.data(), 4), "ABCD");
}

TEST(FortranStr, LengthsAndCodes) {
    const f77::chars<6> s = "AB C";
    EXPECT_EQ(f77::len(s), 6);
    // Only trailing blanks are dropped; the one inside AB C still counts.
    EXPECT_EQ(f77::len_trim(s), 4);
    EXPECT_EQ(f77::len_trim(f77::chars<3>()), 0);
    EXPECT_EQ(f77::len("XY "), 3);
    // Of a longer value the first character is taken.
    EXPECT_EQ(f77::ichar(s), 'A');
    EXPECT_EQ(f77::ichar(s(3, 3)), ' ');
    // Codes above 127 come back positive, also where char is signed.
    EXPECT_EQ(f77::ichar("\xe9"), 0xe9);
}

// Writes to its argument, as a FORTRAN dummy may. A reference to non-const cannot bind to an
// expression or a constant.
void increment(int& n) {
    ++n;
}
// The same need through a pointer, the form in which array dummies are passed.
void scale(double* x, int n) {
    for (int i = 0; i < n; ++i)
        x[i] *= 2;
}

TEST(FortranTmp, WrittenDummyGetsACopyOfTheValue) {
    const int n = 4;
    // tmp supplies a writable copy that lasts until the call returns. The incremented value is
    // then lost, so n and x keep theirs.
    increment(f77::tmp(n + 1));
    increment(f77::tmp(n));
    EXPECT_EQ(n, 4);
    double x = 3;
    scale(f77::tmp(x * 2), 1);
    EXPECT_EQ(x, 3);
}

TEST(FortranRange, TripCountIsFixedAtEntry) {
    struct Case {
        int lo, hi, step;
        std::vector<int> values;
    };
    // The count is (hi - lo + step) / step, cut toward zero and never below 0. For 1,11,3 that is
    // 13/3 = 4 trips, ending at 10; for 10,1,-4 it is -13/-4 = 3; for 1,5,-1 it is negative, so
    // the body is not entered.
    const Case cases[] = {
        {1, 5, 1, {1, 2, 3, 4, 5}},
        {1, 10, 3, {1, 4, 7, 10}},
        {1, 11, 3, {1, 4, 7, 10}},
        {5, 1, -1, {5, 4, 3, 2, 1}},
        {10, 1, -4, {10, 6, 2}},
        {1, 0, 1, {}},
        {5, 1, 1, {}},
        {1, 5, -1, {}},
        {3, 3, 7, {3}},
        {-2, 2, 2, {-2, 0, 2}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (int i : f77::range(c.lo, c.hi, c.step))
            got.push_back(i);
        EXPECT_EQ(got, c.values) << c.lo << "," << c.hi << "," << c.step;
        EXPECT_EQ(f77::range(c.lo, c.hi, c.step).trips(), (long long)c.values.size());
    }
    // Bounds and step changed in the body change nothing.
    int n = 3;
    int step = 1;
    int trips = 0;
    for (int i : f77::range(1, n, step)) {
        (void)i;
        // If the loop read n or step again it would run on or turn round; three trips show that
        // both were taken at entry.
        n = 100;
        step = -5;
        ++trips;
    }
    EXPECT_EQ(trips, 3);
    // The last value at the end of the type's range does not overflow.
    std::vector<int> top;
    // A loop that stepped an int past the last value in order to test it would overflow here.
    for (int i : f77::range(2147483645, 2147483647))
        top.push_back(i);
    EXPECT_EQ(top, (std::vector<int>{2147483645, 2147483646, 2147483647}));
    // A REAL DO variable: the count from the bounds, the variable stepped by addition.
    std::vector<float> reals;
    // 0.25 and its sums up to 1 are exact in binary, so comparing with == is justified. The count
    // is (1 - 0 + 0.25) / 0.25 = 5.
    for (float x : f77::range(0.0f, 1.0f, 0.25f))
        reals.push_back(x);
    EXPECT_EQ(reals, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(FortranIntrinsics, ModSignNintEdgeCases) {
    EXPECT_EQ(f77::mod(7, 3), 1);
    EXPECT_EQ(f77::mod(-7, 3), -1);
    EXPECT_EQ(f77::mod(7, -3), 1);
    EXPECT_EQ(f77::mod(-7, -3), -1);
    EXPECT_EQ(f77::mod(6, 3), 0);
    EXPECT_EQ(f77::mod(-7.5, 2.0), -1.5);
    EXPECT_EQ(f77::mod(7.5f, -2.0f), 1.5f);
    // Exact, as gfortran's: A - INT(A/P)*P would give 0 for 1e17 and nonsense for -1e300.
    EXPECT_EQ(f77::mod(0.3, 0.1), 0x1.9999999999998p-4);
    // 10 leaves 1 when divided by 3, and so does each of its powers.
    EXPECT_EQ(f77::mod(1e17, 3.0), 1.0);
    EXPECT_EQ(f77::mod(-1e300, 7.0), -1.0);
    EXPECT_EQ(f77::sign(3, -2), -3);
    EXPECT_EQ(f77::sign(-3, 2), 3);
    // An integer zero as the second argument counts as positive.
    EXPECT_EQ(f77::sign(-3, 0), 3);
    EXPECT_EQ(f77::sign(2.0, -1.0), -2.0);
    EXPECT_EQ(f77::sign(-2.0, 0.0), 2.0);
    // For reals the sign bit decides, so -0.0 counts as negative.
    EXPECT_EQ(f77::sign(1.0, -0.0), -1.0);
    // The result is -0.0, which compares equal to 0.0; only signbit shows the difference.
    EXPECT_TRUE(std::signbit(f77::sign(0.0, -1.0)));
    struct Case {
        double x;
        int want;
    };
    // Halves go away from zero. The value just below 0.5 catches rounding done by adding 0.5 and
    // cutting, because that sum itself rounds up to 1.
    const Case nints[] = {{2.5, 3},
                          {-2.5, -3},
                          {0.5, 1},
                          {-0.5, -1},
                          {1.5, 2},
                          {2.4999, 2},
                          {-1.4999, -1},
                          {0.0, 0},
                          {0.49999999999999994, 0},
                          {1e9 + 0.5, 1000000001}};
    for (const Case& c : nints)
        EXPECT_EQ(f77::nint(c.x), c.want) << c.x;
    EXPECT_EQ(f77::nint(2.5f), 3);
    EXPECT_EQ(f77::nint(-3.5f), -4);
}

// Copies the bytes, since reading a double through a pointer to an integer type is undefined. The
// assertion keeps the two sizes equal.
template <class T, class Bits> Bits bitsOf(T x) {
    Bits b;
    static_assert(sizeof b == sizeof x);
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// X**N as gfortran -O2 computes it for an N known only at run time.
constexpr int exponents[12] = {0, 1, 2, 3, 5, 7, 8, 13, 31, -1, -3, -13};
// bits[k] belongs to exponents[k], so a change to the order or number of exponents has to be made
// in every row of both tables.
struct DoublePowers {
    double x;
    std::uint64_t bits[12];
};
const DoublePowers doublePowers[] = {
    {1.1,
     {0x3FF0000000000000ull, 0x3FF199999999999Aull, 0x3FF35C28F5C28F5Dull, 0x3FF54BC6A7EF9DB4ull,
      0x3FF9C4A6223E186Cull, 0x3FFF2DF1FB5A7ED7ull, 0x40012611E3D82C29ull, 0x400B9E405ED5ECB6ull,
      0x403331C06E0793B8ull, 0x3FED1745D1745D17ull, 0x3FE80AC5565BEFD6ull, 0x3FD289DC777240B4ull}},
    {0.7,
     {0x3FF0000000000000ull, 0x3FE6666666666666ull, 0x3FDF5C28F5C28F5Bull, 0x3FD5F3B645A1CABFull,
      0x3FC5835158B827F8ull, 0x3FB5152BE12F5A5Dull, 0x3FAD840A3B424B4Full, 0x3F83D7C648D4F70Bull,
      0x3EF08B402B660968ull, 0x3FF6DB6DB6DB6DB7ull, 0x400752D871723144ull, 0x4059CD7F0DAEE178ull}},
    {1.0000001,
     {0x3FF0000000000000ull, 0x3FF000001AD7F29Bull, 0x3FF0000035AFE563ull, 0x3FF000005087D858ull,
      0x3FF000008637BEC9ull, 0x3FF00000BBE7A5EEull, 0x3FF00000D6BF99C5ull, 0x3FF000015CF75F97ull,
      0x3FF000034026B292ull, 0x3FEFFFFFCA501B24ull, 0x3FEFFFFF5EF0527Bull, 0x3FEFFFFD46117C48ull}},
    {3.3,
     {0x3FF0000000000000ull, 0x400A666666666666ull, 0x4025C7AE147AE147ull, 0x4041F7EF9DB22D0Eull,
      0x407875A9B280F12Aull, 0x40B0A5D823E4E195ull, 0x40CB780B08067435ull, 0x4154FF08D98EDDB0ull,
      0x43450F68D077096Bull, 0x3FD364D9364D9365ull, 0x3F9C7E8B1104AA7Cull, 0x3E8862A5166A17AEull}},
};
// Kept apart from the double rows because each product is rounded to float, so these results
// cannot be derived by narrowing the others.
struct FloatPowers {
    float x;
    std::uint32_t bits[12];
};
const FloatPowers floatPowers[] = {
    {1.1f,
     {0x3F800000u, 0x3F8CCCCDu, 0x3F9AE148u, 0x3FAA5E36u, 0x3FCE2532u, 0x3FF96F92u, 0x40093091u,
      0x405CF207u, 0x41998E0Bu, 0x3F68BA2Eu, 0x3F40562Au, 0x3E944EE1u}},
    {0.7f,
     {0x3F800000u, 0x3F333333u, 0x3EFAE147u, 0x3EAF9DB2u, 0x3E2C1A8Au, 0x3DA8A95Eu, 0x3D6C204Fu,
      0x3C1EBE30u, 0x378459FCu, 0x3FB6DB6Eu, 0x403A96C4u, 0x42CE6BFBu}},
    {1.0000001f,
     {0x3F800000u, 0x3F800001u, 0x3F800002u, 0x3F800003u, 0x3F800005u, 0x3F800007u, 0x3F800008u,
      0x3F80000Du, 0x3F80001Fu, 0x3F7FFFFEu, 0x3F7FFFFAu, 0x3F7FFFE6u}},
    {3.3f,
     {0x3F800000u, 0x40533333u, 0x412E3D70u, 0x420FBF7Cu, 0x43C3AD4Cu, 0x45852EBFu, 0x465BC055u,
      0x4AA7F843u, 0x5A287B3Cu, 0x3E9B26CAu, 0x3CE3F45Au, 0x3443152Du}},
};

// Rounding makes the result depend on the order of the multiplications, and a different order may
// change only the last bit. Comparing bit patterns catches that, and the message names base and
// exponent.
TEST(FortranPow, RealPowersMatchGfortranBitForBit) {
    for (const DoublePowers& row : doublePowers)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ((bitsOf<double, std::uint64_t>(f77::pow(row.x, exponents[k]))), row.bits[k])
                << row.x << "**" << exponents[k];
    for (const FloatPowers& row : floatPowers)
        for (int k = 0; k < 12; ++k)
            EXPECT_EQ((bitsOf<float, std::uint32_t>(f77::pow(row.x, exponents[k]))), row.bits[k])
                << row.x << "**" << exponents[k];
}

TEST(FortranPow, IntegerPowersMatchRepeatedMultiplication) {
    for (long long x = -4; x <= 4; ++x)
        for (int n = 0; n <= 12; ++n) {
            // The largest magnitude is 4**12 = 16777216, which fits an int and is exact in a
            // double.
            long long product = 1;
            for (int k = 0; k < n; ++k)
                product *= x;
            EXPECT_EQ(f77::pow(int(x), n), int(product)) << x << "**" << n;
            // Exactly representable, so every order of multiplication gives the same.
            EXPECT_EQ(f77::pow(double(x), n), double(product)) << x << "**" << n;
        }
    struct Case {
        int x, n, want;
    };
    // An integer power with a negative exponent is the integer quotient 1/(x**|n|): 2**-1 is 1/2 =
    // 0, while 1 and -1 keep a value, with the sign following the parity of the exponent.
    const Case negatives[] = {{1, -3, 1}, {-1, -3, -1}, {-1, -4, 1},
                              {2, -1, 0}, {-2, -1, 0},  {7, -2, 0}};
    for (const Case& c : negatives)
        EXPECT_EQ(f77::pow(c.x, c.n), c.want) << c.x << "**" << c.n;
    EXPECT_EQ(f77::pow(2.0, -2), 0.25);
    // Any base to the power 0 gives one, zero included.
    EXPECT_EQ(f77::pow(0.0, 0), 1.0);
    EXPECT_EQ(f77::pow(3, 0), 1);
}

} // namespace
