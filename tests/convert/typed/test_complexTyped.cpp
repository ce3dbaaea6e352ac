// SPDX-License-Identifier: MIT
// COMPLEX in typed C++: complex constants, intrinsics on complex values, mixed operands
// converted as FORTRAN converts them and divisions by the runtime, in expressions and in whole
// units; and routines run beside their gfortran build, compared bit for bit.
#include "convert/typed/treeHeader.h"
#include "convert/typed/typedExpression.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "emit/conversionPass.h"
#include "syntax/maskedText.h"

#include "typedRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using T = TypedType;
using Lines = std::vector<std::string>;

// Appends a name to the unit and returns the stored entry, so that a caller can set further fields
// on it, as Facts does with isParameter. Use the reference at once: the next call appends to the
// same container and may move its elements. The unit keeps its own copy of the name, the local one
// ends with the call.
TypedName& addName(TypedUnit& unit, const std::string& spelling, TypedType type, int rank = 0) {
    // The index entry is taken before the push, when the size is still the position the new name
    // will get: Z becomes 0, W 1 and A, the ninth name of Facts, 8. With the two steps swapped,
    // each entry would point one past its name. A spelling added twice would leave the index on
    // the later entry.
    unit.index[spelling] = unit.names.size();
    TypedName name;
    name.spelling = spelling;
    name.type = type;
    // One bounds entry per dimension, an empty text and "*", as in a dummy declared A( * ). Rank 0
    // leaves the bounds empty, which is how the scalars of Facts are entered.
    for (int k = 0; k < rank; ++k)
        name.bounds.push_back({"", "*"});
    unit.names.push_back(name);
    return unit.names.back();
}

// Z, W double complex, C complex, X double, R real, I integer, ONE a double complex PARAMETER,
// HALF a double PARAMETER, A a double complex array.
struct Facts {
    // Stays as default-constructed. The expression cases take their names from the unit alone, but
    // a scope needs both.
    TypedTree tree;
    TypedUnit unit;
    Facts() {
        unit.kind = UnitKind::Subroutine;
        unit.name = unit.spelling = "ZUNIT";
        for (std::size_t c = 0; c < 26; ++c)
            unit.implicitTypes[c] = (c >= 'I' - 'A' && c <= 'N' - 'A') ? T::Integer : T::Real;
        addName(unit, "Z", T::DoubleComplex);
        addName(unit, "W", T::DoubleComplex);
        addName(unit, "C", T::Complex);
        addName(unit, "X", T::Double);
        addName(unit, "R", T::Real);
        addName(unit, "I", T::Integer);
        // The flag matters to the constant cases: ( HALF, 0 ) is read as a complex constant
        // because HALF is a PARAMETER, while ( X + 1 ) keeps its brackets. No value is entered for
        // ONE or HALF, and the expected texts use their names.
        addName(unit, "ONE", T::DoubleComplex).isParameter = true;
        addName(unit, "HALF", T::Double).isParameter = true;
        addName(unit, "A", T::DoubleComplex, 1);
    }
};

// One statement and the exact text it must become. Blanks count, and no closing semicolon is
// expected at this level.
struct ExpressionCase {
    const char* fortran;
    const char* cxx;
};

// The expected texts follow from what std::complex accepts. Its operators do not take an int or a
// value of another precision beside a complex one, so Z*2 needs std::complex<double>(2), and C*X
// has both sides widened. Assigning a double to a complex variable compiles as it is, so Z = X
// stays, but the reverse needs std::real. Division groups from the left: ONE / A( I ) / 2 first
// becomes f77::div(ONE, A( I )), which is then the first argument of the outer call, with 2
// converted as the second. Real operands, as in X / 2, keep the plain operator.
const ExpressionCase expressionCases[] = {
    // Complex constants: double when a part is, parts signed, integer or PARAMETER names.
    {"Z = ( 1.0D+0, -0.5D+0 )", "Z = std::complex<double>(1.0e+0,-0.5e+0)"},
    {"C = ( 0.0E+0, 1.0E+0 )", "C = std::complex<float>(0.0E+0f,1.0E+0f)"},
    {"C = ( 1, -2 )", "C = std::complex<float>(1,-2)"},
    {"Z = ( HALF, 0 )", "Z = std::complex<double>(HALF,0)"},
    // A bracket that is no constant stays a bracket.
    {"X = ( X + 1 )*2", "X = ( X + 1 )*2"},
    // Intrinsics: parts in the kind gfortran gives them.
    {"X = DBLE( Z )", "X = std::real( Z )"},
    {"X = DBLE( C )", "X = double(std::real( C ))"},
    {"X = REAL( Z )", "X = std::real( Z )"},
    {"R = REAL( C )", "R = std::real( C )"},
    {"R = REAL( X )", "R = float( X )"},
    {"X = DIMAG( A( I ) )", "X = std::imag( A( I ) )"},
    {"R = AIMAG( C )", "R = std::imag( C )"},
    {"X = ABS( Z ) + ABS( X )", "X = std::abs( Z ) + std::abs( X )"},
    {"I = INT( Z )", "I = int(std::real( Z ))"},
    {"W = DCONJG( Z )", "W = std::conj( Z )"},
    {"C = CONJG( C )", "C = std::conj( C )"},
    {"Z = DCMPLX( X, I )", "Z = std::complex<double>( X, I )"},
    {"C = CMPLX( X )", "C = std::complex<float>( X )"},
    {"Z = SQRT( Z )", "Z = std::sqrt( Z )"},
    // Mixed operands converted to the complex type of the operation.
    {"Z = Z*2", "Z = Z*std::complex<double>(2)"},
    {"Z = I*Z + X", "Z = std::complex<double>(I)*Z + std::complex<double>(X)"},
    {"Z = C*X", "Z = std::complex<double>(C)*std::complex<double>(X)"},
    {"C = C - R", "C = C - std::complex<float>(R)"},
    {"Z = -Z*HALF", "Z = -Z*std::complex<double>(HALF)"},
    // Divisions by the runtime, converted operands first.
    {"Z = Z / W", "Z = f77::div(Z, W)"},
    {"Z = ONE / A( I ) / 2", "Z = f77::div(f77::div(ONE, A( I )), std::complex<double>(2))"},
    {"X = X / 2", "X = X / 2"},
    // Comparisons.
    {"L = Z.NE.0", "L = Z!=std::complex<double>(0)"},
    {"L = Z.EQ.ONE .AND. X.GT.0", "L = Z==ONE && X>0"},
    // A complex value assigned to a real or integer variable gives its real part.
    {"X = Z*W", "X = std::real(Z*W)"},
    {"I = Z", "I = std::real(Z)"},
    {"Z = X", "Z = X"},
    // Integer powers by the runtime.
    {"Z = Z**2", "Z = f77::pow(Z,2)"},
    {"Z = Z**(-3)", "Z = f77::pow(Z,(-3))"},
    {"Z = Z**I", "Z = f77::libraryPow(Z,I)"},
    {"X = X**I", "X = f77::pow(X,I)"},
};

TEST(ComplexTyped, Expressions) {
    // Declared before the scope built from it, so it outlives that scope. Both are const and serve
    // all the rows, so a row cannot depend on an earlier one.
    const Facts facts;
    const TypedScope scope{facts.tree, facts.unit};
    for (const ExpressionCase& c : expressionCases)
        EXPECT_EQ(typedCode(c.fortran, scope), c.cxx) << c.fortran;
}

// The code lines of a file converted in the typed mode as a run converts it (comments and the
// "//" lines of specification statements left out).
Lines typedCodeLines(const std::string& text) {
    const TypedRun run = typedRunOf(text);
    // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot stand in a
    // function that returns Lines. After a failure the lines are still filtered, and the caller
    // checks for an empty result.
    EXPECT_TRUE(run.converted);
    Lines code;
    // Carries over from line to line, since a block comment may span several of them.
    bool comment = false;
    for (const std::string& line : run.lines) {
        const std::size_t first = line.find_first_not_of(' ');
        // A blank line has no first character, and substr at npos would throw, so it gets an empty
        // view. The view points into the line held by run.lines and is used within this pass of
        // the loop.
        const std::string_view start =
            first == std::string::npos ? std::string_view() : std::string_view(line).substr(first);
        // Looks at the start of the line only, so code followed by a comment is kept whole.
        // Setting the flag before the test below drops the opening line too.
        if (start.substr(0, 2) == "/*")
            comment = true;
        if (!comment && !start.empty() && start.substr(0, 2) != "//")
            code.push_back(line);
        if (comment && line.size() >= 2 && line.compare(line.size() - 2, 2, "*/") == 0)
            comment = false;
    }
    return code;
}

// Ends every line with a newline, the last included. It serves both ways: to make a source text
// from a table row and to write or show the converted lines.
std::string joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + '\n';
    return text;
}

// A whole unit before and after conversion. Unlike the expression cases, the expected lines
// include indentation, line breaks, semicolons and the blanks put inside brackets.
struct UnitCase {
    const char* what;
    // Fixed-form FORTRAN: the label stands in columns 1 to 5 and the statement starts in column 7,
    // so the leading blanks are part of the input.
    Lines source;
    Lines expected; // code lines after #include "f77cxx.hpp"
};

// Arrays that are only read, ZX and ZY, come in as pointers to const, while A, which is assigned,
// does not. The pointer takes a trailing underscore so that the f77::array view can bear the
// FORTRAN name. Loops keep their start of 1, so subscripts are unchanged. ONE can be constexpr,
// but TWO and MONE are just const: arithmetic on std::complex is not constexpr in C++17, the
// standard the compiled test below uses. The COMMON member is bound by reference, so that
// assigning ZC changes the shared object.
const UnitCase unitCases[] = {
    {"a complex function: constant, conjugate, its result",
     {
         "      DOUBLE COMPLEX FUNCTION ZDOT1( N, ZX, ZY )",
         "      INTEGER N",
         "      DOUBLE COMPLEX ZX( * ), ZY( * )",
         "      DOUBLE COMPLEX ZTEMP",
         "      INTEGER I",
         "      ZTEMP = ( 0.0D+0, 0.0D+0 )",
         "      DO 10 I = 1, N",
         "         ZTEMP = ZTEMP + DCONJG( ZX( I ) )*ZY( I )",
         "   10 CONTINUE",
         "      ZDOT1 = ZTEMP",
         "      END",
     },
     {
         "std::complex<double> ZDOT1( int const& N, std::complex<double> const* __restrict ZX_,",
         "  std::complex<double> const* __restrict ZY_ )",
         "{",
         "  f77::array<const std::complex<double>, 1> ZX( ZX_, f77::star );",
         "  f77::array<const std::complex<double>, 1> ZY( ZY_, f77::star );",
         "  std::complex<double> ZTEMP, ZDOT1;",
         "  ZTEMP = std::complex<double>( 0.0e+0, 0.0e+0 );",
         "  for ( int I = 1; I <= N; I++ )",
         "  {",
         "    ZTEMP = ZTEMP + std::conj( ZX( I ) )*ZY( I );",
         "  }",
         "  ZDOT1 = ZTEMP;",
         "  return ZDOT1;",
         "}",
     }},
    {"complex PARAMETERs (const when they operate), a statement function on a complex dummy, a "
     "division",
     {
         "      SUBROUTINE ZSCAL1( N, A )",
         "      INTEGER N",
         "      COMPLEX*16 A( * )",
         "      COMPLEX*16 ONE, TWO, MONE",
         "      PARAMETER ( ONE = ( 1.0D+0, 0.0D+0 ), TWO = ONE + ONE, MONE = -ONE )",
         "      COMPLEX*16 ZDUM",
         "      DOUBLE PRECISION CABS1",
         "      CABS1( ZDUM ) = ABS( DBLE( ZDUM ) ) + ABS( DIMAG( ZDUM ) )",
         "      IF( N.GT.1 .AND. CABS1( A( 1 ) ).NE.0 ) A( 2 ) = ONE / A( 1 )",
         "      A( 3 ) = TWO*MONE",
         "      END",
     },
     {
         "void ZSCAL1( int const& N, std::complex<double>* __restrict A_ )",
         "{",
         "  constexpr std::complex<double> ONE = std::complex<double>(1.0e+0,0.0e+0);",
         "  const std::complex<double> TWO = ONE + ONE;",
         "  const std::complex<double> MONE = -ONE;",
         "  f77::array<std::complex<double>, 1> A( A_, f77::star );",
         "  auto CABS1 = [&]( std::complex<double> const& ZDUM ) { return std::abs( std::real( "
         "ZDUM ) ) + std::abs( std::imag( ZDUM ) ); };",
         "  if( N>1 && CABS1( A( 1 ) )!=0 ) A( 2 ) = f77::div( ONE, A( 1 ) );",
         "  A( 3 ) = TWO*MONE;",
         "}",
     }},
    {"a complex COMMON member",
     {
         "      SUBROUTINE ZSHIFT( N )",
         "      INTEGER N",
         "      COMPLEX*16 ZC",
         "      COMMON /ZBLK/ ZC",
         "      ZC = ZC*N",
         "      END",
     },
     {
         "f77_common_ZBLK_t f77_common_ZBLK;",
         "void ZSHIFT( int const& N )",
         "{",
         "  auto& ZC = f77_common_ZBLK.ZC;",
         "  ZC = ZC*std::complex<double>( N );",
         "}",
     }},
};

TEST(ComplexTyped, Units) {
    for (const UnitCase& c : unitCases) {
        Lines out = typedCodeLines(joined(c.source));
        // Stops here on an empty result, since out[0] and the erase below need at least one line.
        ASSERT_FALSE(out.empty()) << c.what;
        EXPECT_EQ(out[0], "#include \"f77cxx.hpp\"") << c.what;
        // The include line has been checked above and is not in the expected lists, so it goes
        // before the comparison.
        out.erase(out.begin());
        // The lines obtained, laid out like the rows of the table, to set beside the expected ones
        // when a case fails.
        std::string shown;
        for (const std::string& line : out)
            shown += "         \"" + line + "\",\n";
        EXPECT_EQ(out, c.expected) << c.what << "\n" << shown;
    }
}

// A ZDOTC-like function, double complex arithmetic mixed with integers and doubles (signed
// zeros among the values), a complex PARAMETER, CABS1, DCONJG, divisions, constant and variable
// powers, and single
// precision complex mixed with double.
const char complexRoutines[] =
    "      DOUBLE COMPLEX FUNCTION ZDOTCX( N, ZX, ZY )\n"
    "      INTEGER N\n"
    "      DOUBLE COMPLEX ZX( * ), ZY( * )\n"
    "      DOUBLE COMPLEX ZTEMP\n"
    "      INTEGER I\n"
    "      ZTEMP = ( 0.0D+0, 0.0D+0 )\n"
    "      DO 10 I = 1, N\n"
    "         ZTEMP = ZTEMP + DCONJG( ZX( I ) )*ZY( I )\n"
    "   10 CONTINUE\n"
    "      ZDOTCX = ZTEMP\n"
    "      RETURN\n"
    "      END\n"
    "      SUBROUTINE ZMIX( N, Z, W, X, K, R, OUT, NZ )\n"
    "      INTEGER N, K, NZ\n"
    "      COMPLEX*16 Z( * ), W( * ), OUT( * )\n"
    "      DOUBLE PRECISION X( * ), R( * )\n"
    "      COMPLEX*16 ONE, HALF\n"
    "      PARAMETER ( ONE = ( 1.0D+0, 0.0D+0 ), HALF = ( 0.5D+0, -2 ) )\n"
    "      DOUBLE PRECISION CABS1\n"
    "      COMPLEX*16 ZDUM\n"
    "      INTEGER I\n"
    "      CABS1( ZDUM ) = ABS( DBLE( ZDUM ) ) + ABS( DIMAG( ZDUM ) )\n"
    "      NZ = 0\n"
    "      DO 10 I = 1, N\n"
    "         OUT( 7*I-6 ) = Z( I )*K + X( I ) - HALF\n"
    "         OUT( 7*I-5 ) = ONE / Z( I ) + W( I ) / X( I )\n"
    "         OUT( 7*I-4 ) = Z( I ) / W( I )*2\n"
    "         OUT( 7*I-3 ) = DCMPLX( CABS1( Z( I ) ), ABS( W( I ) ) )\n"
    "         OUT( 7*I-2 ) = SQRT( Z( I ) )*DCONJG( W( I ) )**2\n"
    "         OUT( 7*I-1 ) = DCMPLX( DBLE( Z( I ) ), I )*X( I ) - (0, 1)\n"
    "         OUT( 7*I ) = Z( I )**( K + MOD( I, 7 ) )\n"
    "         R( I ) = Z( I )*W( I )\n"
    "         IF( Z( I ).NE.0 .AND. Z( I ).NE.ONE ) NZ = NZ + 1\n"
    "   10 CONTINUE\n"
    "      RETURN\n"
    "      END\n"
    "      SUBROUTINE CMIX( N, C, D, OUT )\n"
    "      INTEGER N\n"
    "      COMPLEX C( * ), OUT( * )\n"
    "      DOUBLE PRECISION D( * )\n"
    "      COMPLEX CZERO\n"
    "      PARAMETER ( CZERO = ( 0.0E+0, 0.0E+0 ) )\n"
    "      INTEGER I\n"
    "      DO 10 I = 1, N\n"
    "         OUT( 3*I-2 ) = C( I )*D( I ) + CZERO\n"
    "         OUT( 3*I-1 ) = CMPLX( REAL( C( I ) )*2, AIMAG( C( I ) ) )\n"
    "     $                  / C( I )\n"
    "     $                  + CONJG( C( I ) )*3\n"
    "         OUT( 3*I ) = CMPLX( D( I ), -D( I ) ) - C( I )**3 / 2.5E0\n"
    "   10 CONTINUE\n"
    "      RETURN\n"
    "      END\n";

// Calls each routine twice on the same input: the gfortran build by its lower-case name with an
// underscore and pointer arguments, the converted one by its upper-case name. Comparing with
// memcmp tells -0.0 from 0.0, which == would not, and lets equal NaN patterns match. The fixed
// seed repeats the same values in each run. next() stays within about 10.03 of zero, so adding
// 20.5 keeps most divisors in x above 10. With k = -3 and MOD( I, 7 ) the powers run from -3 to 3.
// Each comparison prints its first four differences, and main returns 0 when there are none.
const char complexDriver[] = R"DRIVER(#include "f77cxx.hpp"
#include <cstdio>
#include <cstring>
#include <vector>
extern "C" {
std::complex<double> zdotcx_(const int*, const std::complex<double>*, const std::complex<double>*);
void zmix_(const int*, const std::complex<double>*, const std::complex<double>*, const double*,
           const int*, double*, std::complex<double>*, int*);
void cmix_(const int*, const std::complex<float>*, const double*, std::complex<float>*);
}
template <class T> int differ(const char* what, const std::vector<T>& a, const std::vector<T>& b) {
    int d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(T)) != 0 && d++ < 4)
            std::printf("%s %zu differs\n", what, i);
    }
    return d;
}
int main() {
    const int n = 48;
    std::vector<std::complex<double>> z(n), w(n);
    std::vector<double> x(n);
    std::vector<std::complex<float>> c(n);
    unsigned s = 12345;
    auto next = [&] {
        s = s * 1103515245u + 12345u;
        return double(int(s >> 8) % 20001 - 10000) / 997.0;
    };
    // Signed zeros among the values: mixed operands must keep FORTRAN's.
    for (int i = 0; i < n; ++i) {
        z[i] = {next(), i % 7 == 0 ? -0.0 : next()};
        if (i % 11 == 3)
            z[i] = {-0.0, 0.0};
        w[i] = {next(), i % 5 == 0 ? 0.0 : next() * 1e-3};
        x[i] = i % 9 == 4 ? -next() : next() + 20.5;
        c[i] = std::complex<float>(float(next()), float(next() * 1e3));
    }
    const std::vector<std::complex<double>> dotf = {zdotcx_(&n, z.data(), w.data())};
    const std::vector<std::complex<double>> dotc = {ZDOTCX(n, z.data(), w.data())};
    const int k = -3;
    std::vector<int> nzf(1), nzc(1);
    std::vector<std::complex<double>> of(7 * n), oc(7 * n);
    std::vector<double> rf(n), rc(n);
    zmix_(&n, z.data(), w.data(), x.data(), &k, rf.data(), of.data(), nzf.data());
    ZMIX(n, z.data(), w.data(), x.data(), k, rc.data(), oc.data(), nzc[0]);
    std::vector<std::complex<float>> pf(3 * n), pc(3 * n);
    cmix_(&n, c.data(), x.data(), pf.data());
    CMIX(n, c.data(), x.data(), pc.data());
    return differ("ZDOTCX", dotf, dotc) + differ("ZMIX OUT", of, oc) + differ("ZMIX R", rf, rc) +
           differ("ZMIX NZ", nzf, nzc) + differ("CMIX OUT", pf, pc);
}
)DRIVER";

// Goes through the shell, so redirections and && work in the command. A status of 0 counts as
// success; a failed compiler or a nonzero exit of the driver gives false.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

TEST(ComplexTyped, ComputesWhatGfortranComputes) {
    if (!run("gfortran --version >/dev/null 2>&1 && g++ --version >/dev/null 2>&1"))
        GTEST_SKIP() << "gfortran or g++ is not installed";
    const TypedRun typed = typedRunOf(complexRoutines, "zops.f");
    // What follows writes and compiles the converted lines, so there is no point in going on
    // without them.
    ASSERT_TRUE(typed.converted);

    // A folder of this process: suites of other builds may run at once.
    const std::string base =
        ::testing::TempDir() + "f77cxx_complex_typed_" + std::to_string(::getpid());
    ASSERT_TRUE(run("mkdir -p '" + base + "'"));
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a compiler reads them.
    std::ofstream(base + "/zops.f") << complexRoutines;
    std::ofstream(base + "/zops.cpp") << joined(typed.lines);
    // The header takes the name that the converted file and the driver include. A quoted include
    // looks first in the folder of the including file, so this one is found there.
    std::ofstream(base + "/f77cxx.hpp") << typedTreeHeader(typed.tree);
    std::ofstream(base + "/driver.cpp") << complexDriver;
    // Opens a quote that each use must close after the file name: in + "run'" gives the quoted
    // path of run, and in + "'" the folder itself. This keeps a temporary path with blanks in one
    // piece.
    const std::string in = "'" + base + "/";
    ASSERT_TRUE(run("gfortran -O2 -c -o " + in + "zops_f.o' " + in + "zops.f'"));
    // With -Werror a mere warning in the converted code fails the test. Linking is done by g++, so
    // the FORTRAN runtime has to be named. Both builds can be in one program because their symbols
    // differ, as zmix_ and ZMIX do.
    ASSERT_TRUE(run("g++ -std=c++17 -O2 -Wall -Wextra -Werror -I '" F77CXX_RUNTIME_INCLUDE "' -I " +
                    in + "' -o " + in + "run' " + in + "driver.cpp' " + in + "zops.cpp' " + in +
                    "zops_f.o' -lgfortran"))
        << joined(typed.lines);
    // EXPECT lets the test go on to remove the folder after a difference. The ASSERTs above return
    // at once, so the folder stays when a compilation fails.
    EXPECT_TRUE(run(in + "run'")) << joined(typed.lines);
    run("rm -rf '" + base + "'");
}

} // namespace
