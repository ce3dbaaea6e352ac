// SPDX-License-Identifier: MIT
// The typed rules on small units, each file scanned and made a tree of its own as a typed run
// makes it, then converted: declarations from the unit's table, the forms of DO loops, labels
// and jumps, what stays a "//" line, and a unit the scan leaves untyped.
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "emit/conversionPass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Joins the lines into one text, takes it through scan, tree and conversion, and returns what the
// sink collected, with the #include line still at the front. Each call builds a tree that holds
// just its own file, so cases share nothing and can run in any order. A COMMON block named in a
// case therefore has its storage defined in that same case's output.
Lines typedOutput(const Lines& source) {
    std::string text;
    // Table entries carry no line ends, so each line gets its newline here, the last one included.
    for (const std::string& line : source)
        text += line + '\n';
    ConversionOptions options;
    options.TypedUnits = 1;
    // The scan works on a copy with two more switches on, while convertText below gets the set
    // that has just TypedUnits. Because the copy is taken after TypedUnits is set, both stages
    // agree on it; an option meant for both has to be set above this line.
    ConversionOptions scanOptions = options;
    scanOptions.StructuredBlocks = 1;
    scanOptions.CxxForms = 1;
    std::vector<TypedFile> files(1);
    files[0].path = "unit.f";
    files[0].units = scanTypedUnits(text, scanOptions);
    const TypedTree tree = buildTypedTree(std::move(files));
    // The vector was moved into buildTypedTree, so the file's entry has to come from the finished
    // tree and not from the local it started in.
    const TypedInput input{tree, tree.files[0]};
    ListSink sink;
    // EXPECT and not ASSERT, because a fatal assertion leaves by a bare return and compiles only
    // in a function that returns void. When the conversion reports failure, the lines gathered so
    // far still go back, and the caller's comparison shows how far it came.
    EXPECT_TRUE(convertText(text, options, sink, nullptr, nullptr, nullptr, &input));
    // A return statement does not move a member of a local by itself, so without std::move the
    // whole vector would be copied. The sink ends here and nobody reads the emptied member.
    return std::move(sink.lines);
}

// The tables fill this by position. Both lists have the same type, so swapping source and expected
// in a case, or in this struct, would still compile and show up just as failing tests.
struct RuleCase {
    const char* what;
    // Fixed-form source, so the blanks at the front count: a label stands in columns 1 to 5,
    // column 6 stays blank and the statement starts in column 7. In "   10 CONTINUE" the label
    // fills columns 4 and 5.
    Lines source;
    // One entry for each line of output. A statement that the output breaks over two lines takes
    // two entries, as the J_trips loop with a step in SHRINK does. Two literals with no comma
    // between them are a single entry, as in the V_ line of AUTO.
    Lines expected; // after the first line, #include "f77cxx.hpp"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RuleCase. Without it a failing case would be shown as the raw bytes of the struct instead of its
// description.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

// Keeps no state of its own; it exists to tie the parameter type to the one test body that the
// four tables at the end of the file run through.
class TypedRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The #include line is checked here once for every case and then taken off, so the tables need not
// repeat it. It is expected of an untyped unit too, as the last of keptCases shows.
TEST_P(TypedRuleTest, WritesTheTypedForm) {
    const RuleCase& c = GetParam();
    Lines out = typedOutput(c.source);
    // Has to be fatal: with no output at all, reading out[0] and erasing the first element would
    // both be undefined behaviour.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0], "#include \"f77cxx.hpp\"");
    out.erase(out.begin());
    // The real output, laid out like the entries of a table with indent, quotes and comma, so that
    // a failure message can be held against the expected list line by line.
    std::string shown;
    for (const std::string& line : out)
        shown += "        \"" + line + "\",\n";
    // Compares the number, order and exact text of the lines, blanks included. The text after <<
    // is printed just when the comparison fails.
    EXPECT_EQ(out, c.expected) << shown;
}

const RuleCase declarationCases[] = {
    {"constants in source order, views, locals grouped by type, the result",
     {
         "      DOUBLE PRECISION FUNCTION DNORM1( N, X, Y )",
         "      INTEGER N",
         "      DOUBLE PRECISION X( N ), Y( 2, * )",
         "      DOUBLE PRECISION ONE, TWO",
         "      PARAMETER ( TWO = 2.0D0 )",
         "      PARAMETER ( ONE = TWO / 2 )",
         "      INTEGER I, K",
         "      DOUBLE PRECISION S",
         "      S = ONE",
         "      K = 0",
         "      DO 10 I = 1, N",
         "         Y( 1, I ) = X( I )",
         "         K = K + 1",
         "   10 CONTINUE",
         "      DNORM1 = S*K",
         "      END",
     },
     {
         "double DNORM1( int const& N, double const* __restrict X_, double* __restrict Y_ )",
         "{",
         "  //INTEGER N",
         "  //DOUBLE PRECISION X( N ), Y( 2, * )",
         "  //DOUBLE PRECISION ONE, TWO",
         "  //PARAMETER ( TWO = 2.0D0 )",
         "  //PARAMETER ( ONE = TWO / 2 )",
         "  //INTEGER I, K",
         "  //DOUBLE PRECISION S",
         "  constexpr double TWO = 2.0e0;",
         "  constexpr double ONE = TWO / 2;",
         "  f77::array<const double, 1> X( X_, N );",
         "  f77::array<double, 2> Y( Y_, 2, f77::star );",
         "  int K;",
         "  double S, DNORM1;",
         "  S = ONE;",
         "  K = 0;",
         "  for ( int I = 1; I <= N; I++ )",
         "  {",
         "    Y( 1, I ) = X( I );",
         "    K = K + 1;",
         "  }",
         "  DNORM1 = S*K;",
         "  return DNORM1;",
         "}",
     }},
    {"local arrays, SAVE and DATA, CHARACTER, a lower bound, a name only assigned",
     {
         "      SUBROUTINE TALLY( K )",
         "      INTEGER K",
         "      INTEGER COUNTS( 3 ), LAST",
         "      SAVE COUNTS",
         "      DATA COUNTS / 2*0, 1 /",
         "      REAL W( 0:4 ), G( 2, 3 )",
         "      CHARACTER*6 NAME",
         "      INTEGER SEEN",
         "      DATA SEEN / 7 /",
         "      COUNTS( K ) = COUNTS( K ) + SEEN",
         "      W( 0 ) = 0.5",
         "      G( 1, 1 ) = W( 0 )",
         "      NAME = 'TALLY'",
         "      LAST = K",
         "      WRITE( *, * ) NAME, G( 1, 1 ), LAST",
         "      END",
     },
     {
         "void TALLY( int const& K )",
         "{",
         "  //INTEGER K",
         "  //INTEGER COUNTS( 3 ), LAST",
         "  //SAVE COUNTS",
         "  //DATA COUNTS / 2*0, 1 /",
         "  //REAL W( 0:4 ), G( 2, 3 )",
         "  //CHARACTER*6 NAME",
         "  //INTEGER SEEN",
         "  //DATA SEEN / 7 /",
         "  [[maybe_unused]] int LAST;",
         "  f77::chars<6> NAME;",
         "  static f77::fixed<int, 3> COUNTS{ 0, 0, 1 };",
         "  float W_[5]{};",
         "  f77::array<float, 1> W( W_, f77::dim( 0, 4 ) );",
         "  f77::fixed<float, 2, 3> G;",
         "  static int SEEN = 7;",
         "  COUNTS( K ) = COUNTS( K ) + SEEN;",
         "  W( 0 ) = 0.5f;",
         "  G( 1, 1 ) = W( 0 );",
         "  NAME = \"TALLY\";",
         "  LAST = K;",
         "  //WRITE( *, * ) NAME, G( 1, 1 ), LAST",
         "}",
     }},
    {"a statement function, an unused dummy, a name used only in a // line",
     {
         "      SUBROUTINE SQUARE( N, X, UNUSED )",
         "      INTEGER N, UNUSED",
         "      DOUBLE PRECISION X( * ), T, SQ, SHOWN",
         "      INTEGER I",
         "      SQ( T ) = T*T",
         "      DO 10 I = 1, N",
         "         X( I ) = SQ( X( I ) )",
         "   10 CONTINUE",
         "      WRITE( *, * ) SHOWN",
         "      END",
     },
     {
         "void SQUARE( int const& N, double* __restrict X_, int const& UNUSED )",
         "{",
         "  //INTEGER N, UNUSED",
         "  //DOUBLE PRECISION X( * ), T, SQ, SHOWN",
         "  //INTEGER I",
         "  //SQ( T ) = T*T",
         "  f77::array<double, 1> X( X_, f77::star );",
         "  auto SQ = [&]( double const& T ) { return T*T; };",
         "  (void)UNUSED;",
         "  for ( int I = 1; I <= N; I++ )",
         "  {",
         "    X( I ) = SQ( X( I ) );",
         "  }",
         "  //WRITE( *, * ) SHOWN",
         "}",
     }},
    {"IMPLICIT NONE reports an undeclared name and declares nothing",
     {
         "      SUBROUTINE STRICT( N )",
         "      IMPLICIT NONE",
         "      INTEGER N",
         "      M = N",
         "      END",
     },
     {
         "void STRICT( int const& N )",
         "{",
         "  //IMPLICIT NONE",
         "  //INTEGER N",
         "  // f77cxx: M has no type (IMPLICIT NONE)",
         "  M = N;",
         "}",
     }},
    {"COMMON members as references to the block's storage",
     {
         "      SUBROUTINE BUMP",
         "      COMMON /STATE/ CALLS, TOTAL",
         "      INTEGER CALLS",
         "      DOUBLE PRECISION TOTAL",
         "      CALLS = CALLS + 1",
         "      END",
     },
     {
         "f77_common_STATE_t f77_common_STATE;",
         "void BUMP()",
         "{",
         "  //COMMON /STATE/ CALLS, TOTAL",
         "  //INTEGER CALLS",
         "  //DOUBLE PRECISION TOTAL",
         "  auto& CALLS = f77_common_STATE.CALLS;",
         "  CALLS = CALLS + 1;",
         "}",
     }},
    {"BLOCK DATA gives the COMMON storage its values",
     {
         "      BLOCK DATA INIT",
         "      COMMON /PARS/ N, X, FLAG",
         "      INTEGER N",
         "      DOUBLE PRECISION X( 3 )",
         "      LOGICAL FLAG",
         "      DATA N / 3 /, X / 1.0D0, 2*0.5D0 /, FLAG / .TRUE. /",
         "      END",
     },
     {
         "f77_common_PARS_t f77_common_PARS = { 3, { 1.0e0, 0.5e0, 0.5e0 }, true };",
         "//BLOCK DATA INIT",
         "//COMMON /PARS/ N, X, FLAG",
         "//INTEGER N",
         "//DOUBLE PRECISION X( 3 )",
         "//LOGICAL FLAG",
         "//DATA N / 3 /, X / 1.0D0, 2*0.5D0 /, FLAG / true /",
         "//END",
     }},
    {"a local array with bounds known at entry only: storage made then and a view",
     {
         "      SUBROUTINE AUTO( M, N, X )",
         "      INTEGER M, N",
         "      REAL X( * )",
         "      REAL W( MAX( M, N ) ), V( 0:N, 2 )",
         "      W( 1 ) = X( 1 )",
         "      V( 0, 1 ) = W( 1 )",
         "      X( 1 ) = V( 0, 1 )",
         "      END",
     },
     {
         "void AUTO( int const& M, int const& N, float* __restrict X_ )",
         "{",
         "  //INTEGER M, N",
         "  //REAL X( * )",
         "  //REAL W( MAX( M, N ) ), V( 0:N, 2 )",
         "  f77::array<float, 1> X( X_, f77::star );",
         "  std::vector<float> W_( std::size_t( std::max( 0, std::max( M, N ) ) ) );",
         "  f77::array<float, 1> W( W_.data(), std::max( M, N ) );",
         "  std::vector<float> V_( std::size_t( std::max( 0, ( N ) - ( 0 ) + 1 ) * std::max( 0, 2 "
         ") ) );",
         "  f77::array<float, 2> V( V_.data(), f77::dim( 0, N ), 2 );",
         "  W( 1 ) = X( 1 );",
         "  V( 0, 1 ) = W( 1 );",
         "  X( 1 ) = V( 0, 1 );",
         "}",
     }},
};

const RuleCase loopCases[] = {
    {"a literal step, upward, downward and by two, on a variable of its own",
     {
         "      SUBROUTINE WALK( N, X )",
         "      INTEGER N, I, J, K",
         "      REAL X( N )",
         "      DO 10 I = 1, N",
         "         X( I ) = 0",
         "   10 CONTINUE",
         "      DO 20 J = N, 1, -1",
         "         X( J ) = X( J ) + 1",
         "   20 CONTINUE",
         "      DO K = 1, N, 2",
         "         X( K ) = 2",
         "      END DO",
         "      END",
     },
     {
         "void WALK( int const& N, float* __restrict X_ )",
         "{",
         "  //INTEGER N, I, J, K",
         "  //REAL X( N )",
         "  f77::array<float, 1> X( X_, N );",
         "  for ( int I = 1; I <= N; I++ )",
         "  {",
         "    X( I ) = 0;",
         "  }",
         "  for ( int J = N; J >= 1; J-- )",
         "  {",
         "    X( J ) = X( J ) + 1;",
         "  }",
         "  for ( int K = 1; K <= N; K += 2 )",
         "  {",
         "    X( K ) = 2;",
         "  }",
         "}",
     }},
    {"a variable used after its loop is the unit's own",
     {
         "      INTEGER FUNCTION LASTNZ( N, X )",
         "      INTEGER N, I",
         "      REAL X( N )",
         "      DO 10 I = N, 1, -1",
         "         IF( X( I ) .NE. 0 ) GO TO 20",
         "   10 CONTINUE",
         "   20 LASTNZ = I",
         "      END",
     },
     {
         "int LASTNZ( int const& N, float const* __restrict X_ )",
         "{",
         "  //INTEGER N, I",
         "  //REAL X( N )",
         "  f77::array<const float, 1> X( X_, N );",
         "  int I, LASTNZ;",
         "  for ( I = N; I >= 1; I-- )",
         "  {",
         "    if( X( I ) != 0 ) goto L20;",
         "  }",
         "L20:;",
         "  LASTNZ = I;",
         "  return LASTNZ;",
         "}",
     }},
    {"bounds the body changes, or a step that is no literal: a range",
     {
         "      SUBROUTINE SHRINK( N, NB, X )",
         "      INTEGER N, NB, I, J, M",
         "      REAL X( N )",
         "      DO 10 J = 1, N, NB",
         "         X( J ) = 0",
         "   10 CONTINUE",
         "      M = N",
         "      DO 20 I = 1, M",
         "         M = M - 1",
         "   20 CONTINUE",
         "      DO 30 J = 1, M",
         "         M = M - 1",
         "   30 CONTINUE",
         "      X( 1 ) = J",
         "      END",
     },
     {
         "void SHRINK( int const& N, int const& NB, float* __restrict X_ )",
         "{",
         "  //INTEGER N, NB, I, J, M",
         "  //REAL X( N )",
         "  f77::array<float, 1> X( X_, N );",
         "  int J, M;",
         "  J = 1;",
         "  for ( long long J_trips = f77::range( J, N, NB ).trips(), J_step = NB; ",
         "    J_trips > 0; --J_trips, J += J_step )",
         "  {",
         "    X( J ) = 0;",
         "  }",
         "  M = N;",
         "  for ( [[maybe_unused]] int I : f77::range( 1, M ) )",
         "  {",
         "    M = M - 1;",
         "  }",
         "  J = 1;",
         "  for ( long long J_trips = f77::range( J, M ).trips(); J_trips > 0; --J_trips, J++ )",
         "  {",
         "    M = M - 1;",
         "  }",
         "  X( 1 ) = J;",
         "}",
     }},
    {"a bound that names the loop's variable is tested at every trip in a C for: a range",
     {
         "      SUBROUTINE ONCE( IX, X )",
         "      INTEGER IX",
         "      REAL X( * )",
         "      DO 20, IX = IX, IX",
         "         X( IX ) = 0",
         "   20 CONTINUE",
         "      END",
     },
     {
         "void ONCE( int& IX, float* __restrict X_ )",
         "{",
         "  //INTEGER IX",
         "  //REAL X( * )",
         "  f77::array<float, 1> X( X_, f77::star );",
         "  for ( long long IX_trips = f77::range( IX, IX ).trips(); IX_trips > 0; --IX_trips,",
         "    IX++ )",
         "  {",
         "    X( IX ) = 0;",
         "  }",
         "}",
     }},
    {"DO WHILE",
     {
         "      SUBROUTINE HALVE( X )",
         "      REAL X",
         "      DO WHILE( X .GT. 1.0 )",
         "         X = X / 2",
         "      END DO",
         "      END",
     },
     {
         "void HALVE( float& X )",
         "{",
         "  //REAL X",
         "  while( X > 1.0f )",
         "  {",
         "    X = X / 2;",
         "  }",
         "}",
     }},
};

// A label comes out just where a jump names it: the 10 that closes the loop in FIRST disappears,
// while 20 and 30 stay. Traced through PICK: K = 1 sets X to 1, falls into L200, finds 0.5 and not
// zero, and ends with X = 2. K = 3 matches no case, so control runs on to X = 0 and L300 makes it
// 1. The negative and positive targets of the arithmetic IF are both 300, so one test for zero is
// enough. In SEL a selector of 2.7 is cut to 2 and goes to L20, since C++ accepts no float in a
// switch.
const RuleCase jumpCases[] = {
    {"only labels that a jump names, GO TO, a labelled END of a FUNCTION",
     {
         "      INTEGER FUNCTION FIRST( N, V )",
         "      INTEGER N, I",
         "      INTEGER V( N )",
         "      FIRST = 0",
         "      DO 10 I = 1, N",
         "         IF( V( I ) .NE. 0 ) GO TO 20",
         "   10 CONTINUE",
         "      RETURN",
         "   20 FIRST = I",
         "      IF( FIRST .GT. 5 ) GO TO 30",
         "      RETURN",
         "   30 END",
     },
     {
         "int FIRST( int const& N, int const* __restrict V_ )",
         "{",
         "  //INTEGER N, I",
         "  //INTEGER V( N )",
         "  f77::array<const int, 1> V( V_, N );",
         "  int I, FIRST;",
         "  FIRST = 0;",
         "  for ( I = 1; I <= N; I++ )",
         "  {",
         "    if( V( I ) != 0 ) goto L20;",
         "  }",
         "  return FIRST;",
         "L20:;",
         "  FIRST = I;",
         "  if( FIRST > 5 ) goto L30;",
         "  return FIRST;",
         "L30:;",
         "  return FIRST;",
         "}",
     }},
    {"computed GO TO as a switch, arithmetic IF with L labels",
     {
         "      SUBROUTINE PICK( K, X )",
         "      INTEGER K",
         "      REAL X",
         "      GO TO ( 100, 200 ) K",
         "      X = 0",
         "      GO TO 300",
         "  100 X = 1",
         "  200 IF( X - 0.5 ) 300, 400, 300",
         "  300 X = X + 1",
         "  400 CONTINUE",
         "      END",
     },
     {
         "void PICK( int const& K, float& X )",
         "{",
         "  //INTEGER K",
         "  //REAL X",
         "  switch ( K ) { case 1: goto L100; case 2: goto L200; }",
         "  X = 0;",
         "  goto L300;",
         "L100:;",
         "  X = 1;",
         "L200:;",
         "  if ( X - 0.5f == 0 ) goto L400; else goto L300;",
         "L300:;",
         "  X = X + 1;",
         "L400:;",
         "  //CONTINUE",
         "}",
     }},
    {"a real selector of a computed GO TO switches on its integer part",
     {
         "      SUBROUTINE SEL( X, Y )",
         "      REAL X, Y",
         "      GO TO ( 10, 20 ) X",
         "      Y = 0",
         "      RETURN",
         "   10 Y = 1",
         "      RETURN",
         "   20 Y = 2",
         "      END",
     },
     {
         "void SEL( float const& X, float& Y )",
         "{",
         "  //REAL X, Y",
         "  switch ( int( X ) ) { case 1: goto L10; case 2: goto L20; }",
         "  Y = 0;",
         "  return;",
         "L10:;",
         "  Y = 1;",
         "  return;",
         "L20:;",
         "  Y = 2;",
         "}",
     }},
};

// A statement with no typed form stays as a "//" line, and an IF that guards one goes with it
// whole, condition included. STOP is split: its text or code is kept in a "//" line, and the exit
// itself is real code. Text gives status 0, digits give their number, so 002 becomes 2, and a
// plain STOP needs no "//" line. RETURN in a main program has to give a value, hence return 0. An
// untyped unit names its reason in a line above the function, and its parameters stay without
// types.
const RuleCase keptCases[] = {
    {"input and output, FORMAT, STOP with and without text, a RETURN in a program",
     {
         "      PROGRAM RUN",
         "      INTEGER N",
         "      READ( *, * ) N",
         "      IF( N .LT. 0 ) STOP 'negative'",
         "      IF( N .EQ. 0 ) RETURN",
         "      IF( N .GT. 9 ) WRITE( *, 10 ) N",
         "   10 FORMAT( I5 )",
         "      IF( N .GT. 99 ) STOP 002",
         "      STOP",
         "      END",
     },
     {
         "int main()",
         "{",
         "  //INTEGER N",
         "  int N;",
         "  //READ( *, * ) N",
         "  //STOP \"negative\"",
         "  if( N < 0 ) std::exit( 0 );",
         "  if( N == 0 ) return 0;",
         "  //IF( N .GT. 9 ) WRITE( *, 10 ) N",
         "  //FORMAT( I5 )",
         "  //STOP 002",
         "  if( N > 99 ) std::exit( 2 );",
         "  std::exit( 0 );",
         "}",
     }},
    {"a main program without PROGRAM",
     {
         "      INTEGER K",
         "      K = 1",
         "      END",
     },
     {
         "int main()",
         "{",
         "  //INTEGER K",
         "  [[maybe_unused]] int K;",
         "  K = 1;",
         "}",
     }},
    {"an untyped unit keeps the structured C++ forms",
     {
         "      SUBROUTINE ZSCALE( Z )",
         "      COMPLEX Z",
         "      EQUIVALENCE ( Z, W )",
         "      Z = Z*2",
         "      END",
     },
     {
         "// f77cxx: not typed: it uses EQUIVALENCE",
         "ZSCALE( Z )",
         "{",
         "  //EQUIVALENCE ( Z, W )",
         "",
         "COMPLEX Z;",
         "",
         "  Z = Z*2;",
         "}",
     }},
};

// Stands apart from the tables because it looks at the loop alone and leaves the heading and
// declarations to the other cases. CYCLE and EXIT belong to the innermost loop here, so continue
// and break serve and no label is needed.
TEST(TypedRules, ExitAndCycleAreBreakAndContinue) {
    const Lines out = typedOutput({
        "      SUBROUTINE FIND( N, X, K )",
        "      INTEGER N, K, I",
        "      REAL X( N )",
        "      K = 0",
        "      DO I = 1, N",
        "         IF( X( I ) .EQ. 0 ) CYCLE",
        "         IF( X( I ) .LT. 0 ) EXIT",
        "         K = I",
        "      END DO",
        "      END",
    });
    // Counts from the back: the last line is the brace that closes the function, and the six
    // before it are the loop. This needs at least seven lines of output, and a statement added
    // after END DO in the source would shift the window.
    const Lines body(out.end() - 7, out.end() - 1);
    // Six entries laid out three to a row, read from left to right.
    const Lines expected = {
        "  for ( int I = 1; I <= N; I++ )", "  {",        "    if( X( I ) == 0 ) continue;",
        "    if( X( I ) < 0 ) break;",      "    K = I;", "  }",
    };
    EXPECT_EQ(body, expected);
}

INSTANTIATE_TEST_SUITE_P(Declarations, TypedRuleTest, ::testing::ValuesIn(declarationCases));
INSTANTIATE_TEST_SUITE_P(Loops, TypedRuleTest, ::testing::ValuesIn(loopCases));
INSTANTIATE_TEST_SUITE_P(Jumps, TypedRuleTest, ::testing::ValuesIn(jumpCases));
INSTANTIATE_TEST_SUITE_P(Kept, TypedRuleTest, ::testing::ValuesIn(keptCases));

} // namespace
