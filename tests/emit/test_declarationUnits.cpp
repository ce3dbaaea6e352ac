// SPDX-License-Identifier: MIT
// Whole units through the pass in both block modes: PARAMETER constants as one "#define" per
// assignment, COMMON members found by name, late declarations, CHARACTER lengths.
#include "emit/conversionPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Converts small FORTRAN units in memory and compares the complete list of output lines. Each
// UnitCase pairs a source with a single expected result, and the one parameterized test converts
// it with StructuredBlocks 0 and then 1, so a case passes only when both modes write the same
// lines. The suites instantiated below differ only in their cases; convertUnit does the conversion
// for them, and define spells the constant lines that the PARAMETER cases expect.
std::string define(const std::string& name, const std::string& value) {
    // The gap is 33 spaces whatever the length of the name, so values do not line up in a column.
    // The value must bring its own parentheses, as in "( 10 )".
    return "#define  " + name + std::string(33, ' ') + value;
}

// Joins the source into one text with a newline after each line, the last included, because
// convertText takes a whole file. Options other than StructuredBlocks keep their defaults.
Lines convertUnit(const Lines& source, int structured) {
    ConversionOptions options;
    options.StructuredBlocks = structured;
    std::string text;
    for (const std::string& line : source)
        text += line + '\n';
    ListSink sink;
    // A failed conversion is recorded without stopping the test, so the lines written up to then
    // are still returned and compared.
    EXPECT_TRUE(convertText(text, options, sink));
    return std::move(sink.lines);
}

// The text in what only labels a failure; it takes no part in the comparison.
struct UnitCase {
    const char* what;
    Lines source;
    Lines expected; // the same in both block modes
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// UnitCase. It makes a failing parameter show its description instead of a dump of its bytes.
void PrintTo(const UnitCase& c, std::ostream* os) {
    *os << c.what;
}

class DeclarationUnitTest : public ::testing::TestWithParam<UnitCase> {};

TEST_P(DeclarationUnitTest, SameLinesInBothBlockModes) {
    const UnitCase& c = GetParam();
    // Both modes run inside one test and the expectation is not fatal, so a failure in mode 0 does
    // not hide one in mode 1; the message tells which mode differed.
    for (int structured : {0, 1})
        EXPECT_EQ(convertUnit(c.source, structured), c.expected)
            << "StructuredBlocks " << structured;
}

// Each assignment gives one define, written before the commented PARAMETER, and its name leaves
// the pending type declaration. With INTEGER I, NMAX and NMAX = 10, only "int    I;" remains, set
// between blank lines before the first statement; when no name remains, the blank lines go too.
// Names are matched whole: defining new as NEW leaves renew declared. PARAMETER (N) has no value
// to read, so it yields just the comment and N stays an int.
INSTANTIATE_TEST_SUITE_P(
    Parameter, DeclarationUnitTest,
    ::testing::Values(
        UnitCase{"one constant",
                 {"      SUBROUTINE T", "      INTEGER N", "      PARAMETER (N = 10)",
                  "      X = N", "      END"},
                 {"T()", "{", define("N", "( 10 )"), "  //PARAMETER ( N = 10 )", "  X = N;", "}"}},
        UnitCase{"two constants of one declaration",
                 {"      SUBROUTINE T", "      DOUBLE PRECISION ZERO, ONE",
                  "      PARAMETER ( ZERO = 0.0D+0, ONE = 1.0D+0 )", "      X = ONE", "      END"},
                 {"T()", "{", define("ZERO", "( 0.0D+0 )"), define("ONE", "( 1.0D+0 )"),
                  "  //PARAMETER ( ZERO = 0.0D+0, ONE = 1.0D+0 )", "  X = ONE;", "}"}},
        UnitCase{"a PARAMETER continued after its first value",
                 {"      SUBROUTINE T", "      DOUBLE PRECISION ZERO, ONE",
                  "      PARAMETER ( ZERO = 0.0D+0,", "     $          ONE = 1.0D+0 )",
                  "      X = ONE", "      END"},
                 {"T()", "{", define("ZERO", "( 0.0D+0 )"), define("ONE", "( 1.0D+0 )"),
                  "  //PARAMETER ( ZERO = 0.0D+0, ONE = 1.0D+0 )", "  X = ONE;", "}"}},
        UnitCase{"the other names of the declaration stay pending",
                 {"      SUBROUTINE T", "      INTEGER I, NMAX", "      PARAMETER ( NMAX = 10 )",
                  "      I = NMAX", "      END"},
                 {"T()", "{", define("NMAX", "( 10 )"), "  //PARAMETER ( NMAX = 10 )", "",
                  "int    I;", "", "  I = NMAX;", "}"}},
        UnitCase{"the first name goes, the next follows the type",
                 {"      SUBROUTINE T", "      INTEGER NMAX, I,J", "      PARAMETER ( NMAX = 10 )",
                  "      I = NMAX", "      END"},
                 {"T()", "{", define("NMAX", "( 10 )"), "  //PARAMETER ( NMAX = 10 )", "",
                  "int    I,J;", "", "  I = NMAX;", "}"}},
        UnitCase{"a value spaced by the pass",
                 {"      SUBROUTINE T", "      INTEGER LDA", "      PARAMETER ( LDA = MAX(1, N) )",
                  "      END"},
                 {"T()", "{", define("LDA", "( MAX( 1, N ) )"),
                  "  //PARAMETER ( LDA = MAX( 1, N ) )", "}"}},
        UnitCase{"letter case kept",
                 {"      subroutine t", "      integer n", "      parameter (n = 10)",
                  "      x = n", "      end"},
                 {"t()", "{", define("n", "( 10 )"), "  //parameter ( n = 10 )", "  x = n;", "}"}},
        UnitCase{"a labelled PARAMETER",
                 {"      SUBROUTINE T", "   10 PARAMETER (N = 1)", "      END"},
                 {"T()", "{", define("N", "( 1 )"), "cont10:", "  //PARAMETER ( N = 1 )", "}"}},
        UnitCase{"the line after a declaration no longer makes it a define",
                 {"      SUBROUTINE T", "      INTEGER N", "      PARAMETER (M = 1)", "      X = N",
                  "      END"},
                 {"T()", "{", define("M", "( 1 )"), "  //PARAMETER ( M = 1 )", "", "int    N;", "",
                  "  X = N;", "}"}},
        UnitCase{"a PARAMETER that does not read defines nothing and removes nothing",
                 {"      SUBROUTINE T", "      INTEGER N", "      PARAMETER (N)", "      X = N",
                  "      END"},
                 {"T()", "{", "  //PARAMETER ( N )", "", "int    N;", "", "  X = N;", "}"}},
        UnitCase{"character constants written back, nothing spaced inside them",
                 {"      SUBROUTINE T", "      CHARACTER*5 S, Q", "      INTEGER K",
                  "      PARAMETER (S = 'A,B(C)', Q = 'It''s', K = LEN('X,Y'))", "      END"},
                 {"T()", "{", define("S", "( \"A,B(C)\" )"), define("Q", "( \"It's\" )"),
                  define("K", "( LEN( \"X,Y\" ) )"),
                  "  //PARAMETER ( S = \"A,B(C)\", Q = \"It's\", K = LEN( \"X,Y\" ) )", "}"}},
        UnitCase{"reserved words escaped in name and value, the declaration found by name",
                 {"      SUBROUTINE T", "      INTEGER new, renew",
                  "      PARAMETER (new = renew + int)", "      END"},
                 {"T()", "{", define("NEW", "( renew + INT )"),
                  "  //PARAMETER ( NEW = renew + INT )", "", "int    renew;", "", "}"}},
        UnitCase{"a long define is never cut",
                 {"      SUBROUTINE T",
                  "      PARAMETER (LONGNAME = AAAAAAAAAA + BBBBBBBBBB + CCCCCCCCCC + DDDDDDDDDD "
                  "+ EEEEEEEEEE)",
                  "      END"},
                 {"T()", "{",
                  define("LONGNAME",
                         "( AAAAAAAAAA + BBBBBBBBBB + CCCCCCCCCC + DDDDDDDDDD + EEEEEEEEEE )"),
                  "  //PARAMETER ( LONGNAME = AAAAAAAAAA + BBBBBBBBBB + CCCCCCCCCC + DDDDDDDDDD "
                  "+ EEEEEEEEEE )",
                  "}"}}));

// The struct receives whole pending entries that declare a member, and the same entries are
// written again as ordinary declarations afterwards. They follow the order of the declarations,
// not of the COMMON: for X, N the struct holds n first because INTEGER n came first. A and B
// declared together appear once, and N used only as a bound of X is no member, which leaves the
// struct empty. The tag keeps the case of the block name, while the variable is its lower-case
// form with an underscore, as in WORK and work_.
INSTANTIATE_TEST_SUITE_P(
    Common, DeclarationUnitTest,
    ::testing::Values(
        UnitCase{"a member by its name, not a longer one",
                 {"      SUBROUTINE T", "      REAL AB", "      REAL A", "      COMMON /BLK/ A",
                  "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct BLK", "    {",
                  "      float  A;", "    } blk_;", "  }", "  //COMMON /BLK/ A", "", "float  AB;",
                  "float  A;", "", "}"}},
        UnitCase{"an entry of two members once",
                 {"      SUBROUTINE T", "      REAL A, B", "      COMMON /BLK/ A, B", "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct BLK", "    {",
                  "      float  A, B;", "    } blk_;", "  }", "  //COMMON /BLK/ A, B", "",
                  "float  A, B;", "", "}"}},
        UnitCase{"members given with their dimensions",
                 {"      SUBROUTINE T", "      REAL A(10)", "      INTEGER N",
                  "      COMMON /BLK/ A(10), N", "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct BLK", "    {",
                  "      float  A[10];", "      int    N;", "    } blk_;", "  }",
                  "  //COMMON /BLK/ A( 10 ), N", "", "float  A[10];", "int    N;", "", "}"}},
        UnitCase{"entries in the order of the pending section, letter case ignored",
                 {"      SUBROUTINE T", "      integer n", "      REAL X(N)",
                  "      COMMON /BLK/ X, N", "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct BLK", "    {",
                  "      int    n;", "      float  X[N];", "    } blk_;", "  }",
                  "  //COMMON /BLK/ X, N", "", "int    n;", "float  X[N];", "", "}"}},
        UnitCase{"a name inside bounds is no member",
                 {"      SUBROUTINE T", "      REAL X(N)", "      COMMON /BLK/ N", "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct BLK", "    {",
                  "    } blk_;", "  }", "  //COMMON /BLK/ N", "", "float  X[N];", "", "}"}},
        UnitCase{"the block name trimmed",
                 {"      SUBROUTINE T", "      REAL A", "      COMMON / WORK / A", "      END"},
                 {"T()", "{", "  extern \"C\"", "  {", "    extern struct WORK", "    {",
                  "      float  A;", "    } work_;", "  }", "  //COMMON / WORK / A", "",
                  "float  A;", "", "}"}}));

// Pending declarations are written just before the first executable statement, so a specification
// statement such as DIMENSION, SAVE or NAMELIST must not trigger that. A declaration that comes
// after an executable statement waits for END and is written before the closing brace; otherwise
// LATE would end up in unit U.
INSTANTIATE_TEST_SUITE_P(
    LateDeclarations, DeclarationUnitTest,
    ::testing::Values(
        UnitCase{"DIMENSION and SAVE keep the section open",
                 {"      SUBROUTINE T", "      DIMENSION Q(5)", "      SAVE", "      INTEGER LATE",
                  "      X = 1", "      END"},
                 {"T()", "{", "  //DIMENSION Q( 5 )", "  //SAVE", "", "int    LATE;", "",
                  "  X = 1;", "}"}},
        UnitCase{"NAMELIST too, and an assignment to a name that begins with SAVE stays one",
                 {"      SUBROUTINE T", "      NAMELIST /NL/ A", "      SAVEX = 1", "      END"},
                 {"T()", "{", "  //NAMELIST /NL/ A", "  SAVEX = 1;", "}"}},
        UnitCase{
            "END writes what is still pending, before the next unit",
            {"      SUBROUTINE T", "      X = 1", "      INTEGER LATE", "      END",
             "      SUBROUTINE U", "      Y = 2", "      END"},
            {"T()", "{", "  X = 1;", "", "int    LATE;", "", "}", "U()", "{", "  Y = 2;", "}"}}));

// The length becomes the last bound, after the array's own: B(10) under CHARACTER*6 gives
// B[10][6]. A length on a name applies to that name alone, so S2*4 leaves T2 a plain char. An
// assumed length, *(*), turns into a pointer, and an expression such as LEN(X) is carried over as
// the bound.
INSTANTIATE_TEST_SUITE_P(
    CharacterLengths, DeclarationUnitTest,
    ::testing::Values(UnitCase{
        "lengths as the last bound",
        {"      SUBROUTINE T", "      CHARACTER*8 S", "      CHARACTER*6 A, B(10)",
         "      CHARACTER S2*4, T2", "      CHARACTER*(*) P", "      CHARACTER*(N) Q",
         "      CHARACTER*(LEN(X)) R", "      CHARACTER*8 U(MAX(1,N))", "      CHARACTER C",
         "      X = 1", "      END"},
        {"T()", "{", "", "char   S[8];", "char   A[6], B[10][6];", "char   S2[4], T2;",
         "char   *P;", "char   Q[N];", "char   R[LEN(X)];", "char   U[MAX[1,N]][8];", "char   C;",
         "", "  X = 1;", "}"}}));

} // namespace
