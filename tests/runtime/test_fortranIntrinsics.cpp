// SPDX-License-Identifier: MIT
// The runtime's intrinsics against gfortran: each case is written once as FORTRAN and once as
// the C++ that typed output writes for it; a FORTRAN program built and run here prints every
// value with all its digits, and each must be the C++ value bit for bit. Skips when gfortran
// is not installed.
#include "f77cxx/fortran.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Checks the C++ runtime's intrinsics against a FORTRAN compiler on the same machine. Each Case
// pairs a FORTRAN expression with the value the runtime gave for its C++ form. The main test
// writes all expressions into one program, builds and runs it, and reads one number per line, so
// the order of the two tables is what ties a printed line to its case. The remaining tests need no
// compiler: they fix result types, constant evaluation and character codes.
struct Case {
    template <class V> Case(const char* f, V value) : fortran(f), cxx(double(value)) {}
    const char* fortran; // a FORTRAN expression of a numeric type, or LOGICAL below
    double cxx;          // the C++ runtime's value, exactly converted to double
};

// Gives the same 1 or 0 that the generated program's merge prints for a LOGICAL.
double truth(bool b) {
    return b ? 1.0 : 0.0;
}

const f77::chars<6> word("ABCABC");

// Both sides of a pair must have the same precision: 0.1 is REAL and goes with 0.1f, 0.1D0 goes
// with 0.1. A mismatch would change the low bits and fail the comparison.
const Case cases[] = {
    {"MOD(7,3)", f77::mod(7, 3)},
    {"MOD(-7,3)", f77::mod(-7, 3)},
    {"MOD(7,-3)", f77::mod(7, -3)},
    {"MOD(-7.5D0,2D0)", f77::mod(-7.5, 2.0)},
    {"MOD(7.5,-2.0)", f77::mod(7.5f, -2.0f)},
    {"MOD(0.3D0,0.1D0)", f77::mod(0.3, 0.1)},
    {"MOD(1.1,0.3)", f77::mod(1.1f, 0.3f)},
    {"SIGN(3,-2)", f77::sign(3, -2)},
    {"SIGN(-3,0)", f77::sign(-3, 0)},
    {"SIGN(2D0,-1D0)", f77::sign(2.0, -1.0)},
    {"SIGN(-2.5,0.0)", f77::sign(-2.5f, 0.0f)},
    {"DIM(5,3)", f77::fdim(5, 3)},
    {"DIM(3,5)", f77::fdim(3, 5)},
    {"DIM(1.5D0,0.25D0)", f77::fdim(1.5, 0.25)},
    {"DIM(0.1,0.3)", f77::fdim(0.1f, 0.3f)},
    {"DIM(0.3,0.1)", f77::fdim(0.3f, 0.1f)},
    {"NINT(2.5)", f77::nint(2.5f)},
    {"NINT(-2.5D0)", f77::nint(-2.5)},
    {"NINT(0.49999997)", f77::nint(0.49999997f)},
    {"NINT(-1.4999D0)", f77::nint(-1.4999)},
    {"AINT(2.7)", f77::aint(2.7f)},
    {"AINT(-2.7D0)", f77::aint(-2.7)},
    {"ANINT(2.5)", f77::anint(2.5f)},
    {"ANINT(-2.5D0)", f77::anint(-2.5)},
    {"ANINT(0.49999999999999994D0)", f77::anint(0.49999999999999994)},
    {"DPROD(0.1,0.3)", f77::dprod(0.1f, 0.3f)},
    {"MAX(1,7,3)", f77::max(1, 7, 3)},
    {"MIN(4,-2,9,0)", f77::min(4, -2, 9, 0)},
    {"MAX(0.1D0,0.3D0,0.2D0)", f77::max(0.1, 0.3, 0.2)},
    {"MIN(0.1,0.3)", f77::min(0.1f, 0.3f)},
    {"INT(-2.7D0)", int(-2.7)},
    {"REAL(0.1D0)", float(0.1)},
    {"INDEX('ABCABC','CA')", f77::index(word, "CA")},
    {"INDEX('ABCABC','X')", f77::index(word, "X")},
    {"INDEX('ABCABC','')", f77::index(word, "")},
    {"INDEX('AB','ABC')", f77::index("AB", word)},
    {"LEN_TRIM('AB  ')", f77::len_trim("AB  ")},
    {"ICHAR(CHAR(200))", f77::ichar(f77::character(200))},
    {"IAND(12,10)", f77::iand(12, 10)},
    {"IOR(12,10)", f77::ior(12, 10)},
    {"IEOR(12,10)", f77::ieor(12, 10)},
    {"NOT(12)", f77::inot(12)},
    {"ISHFT(-1,-28)", f77::ishft(-1, -28)},
    {"ISHFT(3,30)", f77::ishft(3, 30)},
    {"IBSET(0,31)", f77::ibset(0, 31)},
    {"IBCLR(-1,0)", f77::ibclr(-1, 0)},
    {"HUGE(1)", f77::huge(1)},
    {"HUGE(1.0)", f77::huge(1.0f)},
    {"TINY(1D0)", f77::tiny(1.0)},
    {"EPSILON(1.0)", f77::epsilon(1.0f)},
    {"DIGITS(1D0)", f77::digits(1.0)},
    {"DIGITS(1)", f77::digits(1)},
    {"RADIX(1.0)", f77::radix(1.0f)},
    {"MAXEXPONENT(1D0)", f77::maxexponent(1.0)},
    {"MINEXPONENT(1.0)", f77::minexponent(1.0f)},
    {"CEILING(-2.5)", f77::ceiling(-2.5f)},
    {"CEILING(2.000001D0)", f77::ceiling(2.000001)},
    {"FLOOR(-2.5D0)", f77::floor(-2.5)},
    {"EXPONENT(0.75D0)", f77::exponent(0.75)},
    {"EXPONENT(-8.0)", f77::exponent(-8.0f)},
    {"EXPONENT(0.0)", f77::exponent(0.0f)},
};

// Comparisons give LOGICAL values: the program prints them as 1 or 0.
const Case logicalCases[] = {
    {"LGE('ABC','ABB')", truth(f77::lge("ABC", f77::chars<3>("ABB")))},
    {"LGT('AB','AB  ')", truth(f77::lgt(f77::chars<2>("AB"), "AB  "))},
    {"LLE('AB ','AB')", truth(f77::lle(f77::chars<3>("AB "), "AB"))},
    {"LLT('A','a')", truth(f77::llt(f77::chars<1>("A"), "a"))},
    {"LLT(CHAR(200),'A')", truth(f77::llt(f77::character(200), "A"))},
    {"'ABC'.LT.'ABD'", truth(f77::chars<3>("ABC") < "ABD")},
    {"'AB'.GE.'AB  '", truth(f77::chars<2>("AB") >= "AB  ")},
    {"'AB'.GT.'AB '//CHAR(0)", truth(f77::chars<2>("AB") > f77::chars<4>("AB \0"))},
    {"CHAR(200).LE.'A'", truth(f77::character(200) <= "A")},
    {"BTEST(5,2)", truth(f77::btest(5, 2))},
    {"BTEST(5,1)", truth(f77::btest(5, 1))},
};

// True only when the shell reports exit status 0, so a missing command and a failing one look
// alike.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

TEST(FortranIntrinsicsAgainstGfortran, EveryValueIsTheSameBitForBit) {
    if (!run("gfortran --version >/dev/null 2>&1"))
        GTEST_SKIP() << "gfortran is not installed";
    const std::string dir = ::testing::TempDir();
    const std::string source = dir + "f77cxx_intrinsics.f90";
    const std::string program = dir + "f77cxx_intrinsics";
    const std::string output = dir + "f77cxx_intrinsics.txt";
    {
        // The enclosing block closes the stream, so the source is completely on disk before
        // gfortran reads it.
        std::ofstream out(source);
        out << "program intrinsics\n";
        // ES26.17E3 prints 18 significant digits, one more than a double needs to survive the trip
        // through text, and three exponent digits. The dble call brings INTEGER and REAL results
        // to the one type that is compared.
        for (const Case& c : cases)
            out << "  write(*,'(ES26.17E3)') dble(" << c.fortran << ")\n";
        // dble does not take a LOGICAL, so merge turns it into a number first.
        for (const Case& c : logicalCases)
            out << "  write(*,'(ES26.17E3)') merge(1d0, 0d0, " << c.fortran << ")\n";
        out << "end program\n";
    }
    ASSERT_TRUE(run("gfortran -O0 -o '" + program + "' '" + source + "' 2>/dev/null"));
    ASSERT_TRUE(run("'" + program + "' > '" + output + "'"));
    std::ifstream in(output);
    std::vector<double> values;
    for (std::string line; std::getline(in, line);)
        values.push_back(std::strtod(line.c_str(), nullptr));
    // Joined in the order in which the program printed them: numeric cases first, then logical
    // ones.
    std::vector<Case> all(std::begin(cases), std::end(cases));
    all.insert(all.end(), std::begin(logicalCases), std::end(logicalCases));
    // Has to be fatal, since the loop below indexes values by the position of the case.
    ASSERT_EQ(values.size(), all.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        // Comparing bytes tells -0.0 from 0.0, which == would call equal.
        EXPECT_EQ(std::memcmp(&values[k], &all[k].cxx, sizeof(double)), 0)
            << all[k].fortran << ": gfortran " << values[k] << ", runtime " << all[k].cxx;
    }
    std::remove(source.c_str());
    std::remove(program.c_str());
    std::remove(output.c_str());
}

// The common type holds for all arguments together: one double among int and float makes the
// result double, even when the chosen value came from an int.
TEST(FortranIntrinsics, MaxAndMinTakeMixedTypesInTheirCommonType) {
    static_assert(std::is_same_v<decltype(f77::max(1, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(f77::min(1, 2.5f, 3.0)), double>);
    static_assert(std::is_same_v<decltype(f77::max(1, 2, 3)), int>);
    EXPECT_EQ(f77::max(1, 2.5f), 2.5f);
    EXPECT_EQ(f77::min(3, 2.5, 7), 2.5);
    EXPECT_EQ(f77::max(-3, -7, -1, -2), -1);
    static_assert(std::is_same_v<decltype(f77::fdim(1, 2.0)), double>);
    static_assert(std::is_same_v<decltype(f77::aint(1.5f)), float>);
}

// A PARAMETER may take them: they are constant expressions.
static_assert(f77::max(1, 7, 3) == 7 && f77::min(2.5, 1) == 1.0);
// These are evaluated by the compiler, so the suite stops building if one of the functions ceases
// to be constexpr. MOD takes the sign of its first argument: -7 = -2*3 - 1.
static_assert(f77::mod(-7, 3) == -1 && f77::sign(3, -1) == -3 && f77::fdim(5, 3) == 2);
static_assert(f77::pow(2, 10) == 1024 && f77::pow(0.5, 2) == 0.25);
static_assert(f77::huge(1) == 2147483647 && f77::digits(1.0) == 53);
// Binary 1100 and 1010 share only the bit of value 8.
static_assert(f77::epsilon(1.0f) == 0x1p-23f && f77::iand(12, 10) == 8);

TEST(FortranIntrinsics, CharacterGivesOneCharacter) {
    const f77::chars<1> c = f77::character(65);
    EXPECT_EQ(c, "A");
    // The code comes back as 255 and not -1, also where char is signed.
    EXPECT_EQ(f77::ichar(f77::character(255)), 255);
    const f77::chars<5> s("HELLO");
    // s(3,4) is LL, which first occurs at position 3, counted from one.
    EXPECT_EQ(f77::index(s, s(3, 4)), 3);
}

} // namespace
