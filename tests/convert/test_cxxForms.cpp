// SPDX-License-Identifier: MIT
// The C++ forms of FORTRAN-only syntax on masked code text: logical constants, D exponents,
// powers, intrinsics with the names a unit declares, arithmetic IF, computed GO TO.
// "\x01" stands for a masked character constant.
#include "convert/cxxForms.h"
#include "convert/cxxFormsJumps.h"
#include "coreSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using K = StatementKind;

// Tables of FORTRAN text and the C++ text expected from it, first for each rewriting step alone,
// then for the steps chained, then for the whole conversion. Small wrappers turn the converters
// that edit in place into functions that return text, so a row is one comparison. The names a unit
// declares travel in a UnitNames value that noteDeclaredNames updates statement by statement; the
// intrinsic rewriting consults it and leaves those names alone. The jump functions return an
// optional text, empty when the statement is not of their form. The last test sends complete
// subroutines through convertLines, where the options also shape the result.
struct FormCase {
    const char* input;
    const char* expected;
};

// Takes the text by value because the converter edits its argument in place; the copy lets a table
// literal go in and the result come back.
std::string logicalConstants(std::string code) {
    convertLogicalConstants(code);
    return code;
}
std::string dExponents(std::string code) {
    convertDExponents(code);
    return code;
}
std::string powers(std::string code) {
    convertPowers(code);
    return code;
}
// The default argument declares no names, so nothing hides an intrinsic in the tables that omit
// it.
std::string intrinsics(std::string code, const UnitNames& declared = UnitNames()) {
    convertIntrinsics(code, declared);
    return code;
}
// Applies D exponents, intrinsics and powers in one call, with the same declared names that the
// intrinsics step takes alone.
std::string finishedForms(std::string code, const UnitNames& declared = UnitNames()) {
    convertFinishedForms(code, declared);
    return code;
}

// A match needs both of its own dots. In X.and..True..OR..FALSE. each doubled dot is shared out
// between an operator and a constant, so .and. and .OR. keep theirs and the result is
// X.and.true.OR.false.
TEST(CxxForms, LogicalConstants) {
    const FormCase cases[] = {
        {"L = .TRUE.", "L = true"},
        {"F = .false.", "F = false"},
        {"X.and..True..OR..FALSE.", "X.and.true.OR.false"},
        {"CALL F( .TRUE., .FALSE., \x01 )", "CALL F( true, false, \x01 )"},
        {"DATA L /3*.TRUE./", "DATA L /3*true/"},
        // Not the whole constant.
        {"L = .TRUE", "L = .TRUE"},
        {"L = TRUE.", "L = TRUE."},
        {"L = .TRU.", "L = .TRU."},
        {"X = 1.5 + .5", "X = 1.5 + .5"},
        {"", ""},
    };
    // EXPECT lets the remaining rows run after a failure, and the streamed input tells which row
    // it was.
    for (const FormCase& c : cases)
        EXPECT_EQ(logicalConstants(c.input), c.expected) << c.input;
}

// Only the letter changes, to a lower case e, while digits and sign stay: .5D-3 becomes .5e-3. The
// literal has to be complete on both sides, so X1D0 is left as a name and 1.0D0_8 is left because
// of its suffix. E and Q exponents pass through unchanged.
TEST(CxxForms, DExponents) {
    const FormCase cases[] = {
        {"X = 1.0D0;", "X = 1.0e0;"},
        {"X = .5D-3;", "X = .5e-3;"},
        {"X = 2.D+1;", "X = 2.e+1;"},
        {"X = 1d10*3.25d-2;", "X = 1e10*3.25e-2;"},
        {"DATA X /1.0D0/", "DATA X /1.0e0/"},
        {"F( 1.0D0, -2D0 )", "F( 1.0e0, -2e0 )"},
        {"X = 1.0E0 + 1.0Q0;", "X = 1.0E0 + 1.0Q0;"},
        // Part of a name, of a dotted run or of a longer word.
        {"X = X1D0;", "X = X1D0;"},
        {"X = A_1D0 + B$2D0;", "X = A_1D0 + B$2D0;"},
        {"X = 1.0D0X;", "X = 1.0D0X;"},
        {"X = 1.0D0_8;", "X = 1.0D0_8;"},
        {"X = 1.2.3D0;", "X = 1.2.3D0;"},
        {"X = A.5D0;", "X = A.5D0;"},
        // Without exponent digits.
        {"X = 1.0D;", "X = 1.0D;"},
        {"X = 1.0D+;", "X = 1.0D+;"},
        {"X = .D0;", "X = .D0;"},
        {"DO 10 I = 1, N", "DO 10 I = 1, N"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(dExponents(c.input), c.expected) << c.input;
}

// Powers group from the right, so Z**N**2 nests as a pow whose exponent is pow( N, 2 ). The base
// is the whole operand before the stars: a name with its argument group, a group in parentheses,
// or a literal with its signed exponent, as in 1.5e-3**2. A sign before the base stays outside, so
// -2**2 gives -std::pow( 2, 2 ), while a sign after the stars belongs to the exponent.
TEST(CxxForms, Powers) {
    // A power that lacks an operand is passed over without ending the work: in A + **2 + B**C the
    // first stars stay and B**C is still rewritten.
    const FormCase cases[] = {
        {"X = Y**2 + Z**N**2;", "X = std::pow( Y, 2 ) + std::pow( Z, std::pow( N, 2 ) );"},
        {"( A+B )**( -1 ) * C( I )**2", "std::pow( ( A+B ), ( -1 ) ) * std::pow( C( I ), 2 )"},
        {"A**1.5e-1", "std::pow( A, 1.5e-1 )"},
        {"X ** 2", "std::pow( X, 2 )"},
        {"A**-B", "std::pow( A, -B )"},
        {"A** - 1", "std::pow( A, - 1 )"},
        {"2.5e0**N", "std::pow( 2.5e0, N )"},
        {"1.5e-3**2", "std::pow( 1.5e-3, 2 )"},
        {"10**K", "std::pow( 10, K )"},
        {"-2**2", "-std::pow( 2, 2 )"},
        {"A*B**2", "A*std::pow( B, 2 )"},
        {"X1**E3", "std::pow( X1, E3 )"},
        {"A**F( I, J )", "std::pow( A, F( I, J ) )"},
        {"SQRT ( X )**2", "std::pow( SQRT ( X ), 2 )"},
        {"A( I )**B( J )**2", "std::pow( A( I ), std::pow( B( J ), 2 ) )"},
        {"( A**2 )**3", "std::pow( ( std::pow( A, 2 ) ), 3 )"},
        {"A**( B**C )", "std::pow( A, ( std::pow( B, C ) ) )"},
        {"F( A**2, B**2 )", "F( std::pow( A, 2 ), std::pow( B, 2 ) )"},
        {"\x01**2", "std::pow( \x01, 2 )"},
        // A masked constant holds its own stars.
        {"S = \x01", "S = \x01"},
        // Without both operands.
        {"X**", "X**"},
        {"**2", "**2"},
        {"A**( B", "A**( B"},
        {"A = B )**2", "A = B )**2"},
        {"A + **2 + B**C", "A + **2 + std::pow( B, C )"},
        {"X = A*B;", "X = A*B;"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(powers(c.input), c.expected) << c.input;
}

// std::max and std::min take two values directly but need an initializer list for three or more,
// so the arguments are counted at the outer level. MAX( B, C, D ) gets braces; AMAX1( F( A, B ),
// G( C ) ) has two arguments despite its two commas and gets none. Type-specific names fall
// together, IABS and DABS both giving std::abs, and conversions such as DBLE become plain casts
// without std::.
TEST(CxxForms, Intrinsics) {
    // The spacing of the source survives the rename, both before the parenthesis and between the
    // arguments: MAX (B,C,D) becomes std::max ( { B,C,D } ).
    const FormCase cases[] = {
        {"X = SQRT ( W );", "X = std::sqrt ( W );"},
        {"X = ABS( Y ) + IABS( I ) + dabs( Z );",
         "X = std::abs( Y ) + std::abs( I ) + std::abs( Z );"},
        {"X = MAX( B, C, D );", "X = std::max( { B, C, D } );"},
        {"X = MAX (B,C,D);", "X = std::max ( { B,C,D } );"},
        {"X = MIN( A, B );", "X = std::min( A, B );"},
        {"X = DMAX1( A, MIN0( B, C, D ), E );",
         "X = std::max( { A, std::min( { B, C, D } ), E } );"},
        {"X = AMAX1( F( A, B ), G( C ) );", "X = std::max( F( A, B ), G( C ) );"},
        {"X = MAX( \x01, B, C );", "X = std::max( { \x01, B, C } );"},
        {"X = DBLE( N )*FLOAT( M ) + INT( Y ) + SNGL( D );",
         "X = double( N )*float( M ) + int( Y ) + float( D );"},
        {"X = SIGN( A, B ) + AMOD( A, B ) + DATAN2( A, B );",
         "X = std::copysign( A, B ) + std::fmod( A, B ) + std::atan2( A, B );"},
        {"Z = CONJG( C )*AIMAG( C ) + LOG10( X ) + ALOG( X );",
         "Z = std::conj( C )*std::imag( C ) + std::log10( X ) + std::log( X );"},
        {"X = SQRT( ABS( Y ) );", "X = std::sqrt( std::abs( Y ) );"},
        // Outside the table, part of a longer name, or after ":" or ".".
        {"I = MOD( I, J ) + NINT( X ) + ISIGN( I, J );",
         "I = MOD( I, J ) + NINT( X ) + ISIGN( I, J );"},
        {"X = XABS( Y ) + ABSX( Y ) + ABS1( Y );", "X = XABS( Y ) + ABSX( Y ) + ABS1( Y );"},
        {"S = A( 1:MIN( N, M ) );", "S = A( 1:MIN( N, M ) );"},
        {"L = A.ABS( Y );", "L = A.ABS( Y );"},
        // Not followed by "(".
        {"MAX = 1;", "MAX = 1;"},
        // An unclosed group is renamed but gets no list.
        {"X = MAX( A, B, C", "X = std::max( A, B, C"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(intrinsics(c.input), c.expected) << c.input;
}

// The declaration makes ABS and the array MAX the unit's own, so neither may turn into a library
// call. The check is made for each name separately: SQRT is converted while the ABS inside its
// argument stays.
TEST(CxxForms, DeclaredNamesKeepTheirFortranForm) {
    UnitNames declared;
    noteDeclaredNames(declared, K::Declaration, "REAL ABS, MAX( 10 )");
    EXPECT_EQ(intrinsics("X = ABS( X ) + MAX( I ) + SQRT( ABS( Y ) );", declared),
              "X = ABS( X ) + MAX( I ) + std::sqrt( ABS( Y ) );");
    // A declared name hides its intrinsic in either letter case, but only that one row of the
    // table: DABS leads to the same C++ function as ABS and is still converted.
    EXPECT_EQ(intrinsics("X = abs( X ) + DABS( X );", declared), "X = abs( X ) + std::abs( X );");
    // A new unit starts without them.
    noteDeclaredNames(declared, K::Subroutine, "SUBROUTINE NEXT( A )");
    // The header drops the earlier names and then adds its own arguments. Its only argument, A, is
    // not an intrinsic, so nothing hides ABS any more.
    EXPECT_EQ(intrinsics("X = ABS( X );", declared), "X = std::abs( X );");
}

// The steps have to fit together. In ABS( Y )**2 the whole std::abs( Y ) must end up as the base,
// prefix included. In the MAX row the commas that pow brings stand inside its own parentheses, so
// MAX still has three arguments and one pair of braces.
TEST(CxxForms, FinishedFormsRunInOrder) {
    const FormCase cases[] = {
        {"X = A**1.5D-1;", "X = std::pow( A, 1.5e-1 );"},
        {"X = ABS( Y )**2 + 2.0D0**N;", "X = std::pow( std::abs( Y ), 2 ) + std::pow( 2.0e0, N );"},
        {"X = MAX( A**2, B, SQRT( C )**2 );",
         "X = std::max( { std::pow( A, 2 ), B, std::pow( std::sqrt( C ), 2 ) } );"},
        {"#define  EPS                                 ( 1.D-10 )",
         "#define  EPS                                 ( 1.e-10 )"},
        // A masked character constant, such as 'MAX(1,2)**2', stays whole.
        {"CALL F( \x01, 1.0D0 )", "CALL F( \x01, 1.0e0 )"},
    };
    for (const FormCase& c : cases)
        EXPECT_EQ(finishedForms(c.input), c.expected) << c.input;
}

// The table names that the unit declares, in table order, separated by blanks.
std::string declaredNames(const UnitNames& names) {
    std::string text;
    // UnitNames answers by row number, so the walk follows the table and not the statement:
    // CHARACTER*8 SIGN, LOG*4 is listed as LOG SIGN. A name outside the table cannot appear here,
    // which is why X is absent from the result for SUBROUTINE F( ABS, X, * ).
    for (std::size_t row = 0; row < intrinsicFormTable.size(); ++row) {
        if (!names.declares(row))
            continue;
        if (!text.empty())
            text += ' ';
        // The spelling comes from the table, so a lower case sin in a statement is shown as SIN.
        text.append(intrinsicFormTable[row].fortranName);
    }
    return text;
}

// A run of statements, each with its kind, noted in order into one UnitNames, and the table names
// that are still declared after the last of them.
struct UnitNamesCase {
    std::vector<std::pair<StatementKind, const char*>> statements;
    const char* declared;
};

// Where the names stand depends on the statement: the arguments of a header, the declarators of a
// type declaration, the left sides in PARAMETER. So TAN = MAX( 1, 2 ) declares TAN and not MAX,
// and X( N, MAX ) declares no MAX because bounds are skipped. Names between slashes in SAVE and
// NAMELIST belong to blocks or groups and do not count. A FUNCTION header is recognised by its
// text, whether it arrives as Declaration, Function or Other.
TEST(CxxForms, UnitNames) {
    const UnitNamesCase cases[] = {
        {{{K::Subroutine, "SUBROUTINE F( ABS, X, * )"}}, "ABS"},
        {{{K::Subroutine, "RECURSIVE SUBROUTINE F( SQRT )"}}, "SQRT"},
        {{{K::Declaration, "REAL FUNCTION F( DABS, EXP )"}}, "DABS EXP"},
        {{{K::Function, "CHARACTER*(*) FUNCTION G( CABS )"}}, "CABS"},
        {{{K::Other, "FUNCTION G( LOG )"}}, "LOG"},
        {{{K::Declaration, "REAL SQRT, Y( 10 ), EXP*8"}}, "SQRT EXP"},
        {{{K::Declaration, "CHARACTER*8 SIGN, LOG*4, X( N, MAX )"}}, "LOG SIGN"},
        {{{K::Declaration, "CHARACTER*( N+1 ) SIN"}}, "SIN"},
        {{{K::Declaration, "DOUBLE PRECISION DMAX1, DSQRT( 3 )"}}, "DSQRT DMAX1"},
        {{{K::Declaration, "INTEGER :: INT"}}, "INT"},
        {{{K::Declaration, "REAL, INTENT(IN) :: SIN, COS"}}, "SIN COS"},
        {{{K::Declaration, "INTEGER I /1/, MIN0"}}, "MIN0"},
        {{{K::Parameter, "PARAMETER ( SIN = 1.0, COS = SIN/2, TAN = MAX( 1, 2 ) )"}},
         "SIN COS TAN"},
        {{{K::External, "EXTERNAL TAN, ATAN"}}, "TAN ATAN"},
        // These three come with the kinds the classifier gives them (they were read only as
        // Other, which the classifier never makes of them).
        {{{K::Dimension, "DIMENSION DLOG( 10 ), CLOG( 2, 3 )"}}, "DLOG CLOG"},
        {{{K::Save, "SAVE /ACOS/, ASIN"}}, "ASIN"},
        {{{K::Namelist, "NAMELIST /MAX/ MIN, AMAX1 /INT/ IFIX"}}, "AMAX1 MIN IFIX"},
        {{{K::Namelist, "namelist /cos/ sin"}}, "SIN"},
        // Not declarations.
        {{{K::Other, "SAVEX = SQRT( 2.0 )"}}, ""},
        {{{K::Common, "COMMON /ABS/ SQRT"}}, ""},
        {{{K::Intrinsic, "INTRINSIC ABS"}}, ""},
        {{{K::Other, "X = ABS( Y )"}}, ""},
        // Every unit header begins a new unit.
        {{{K::Declaration, "REAL ABS"}, {K::Program, "PROGRAM P"}}, ""},
        {{{K::Declaration, "REAL ABS"}, {K::BlockData, "BLOCK DATA"}}, ""},
        {{{K::Declaration, "REAL ABS"}, {K::Declaration, "INTEGER FUNCTION F( SIN )"}}, "SIN"},
        {{{K::Declaration, "REAL ABS"}, {K::Function, "FUNCTION F( SIN )"}}, "SIN"},
        {{{K::Declaration, "REAL ABS"},
          {K::Subroutine, "SUBROUTINE S"},
          {K::External, "EXTERNAL COS"}},
         "COS"},
    };
    for (const UnitNamesCase& c : cases) {
        // A fresh object for each row keeps the names of one row out of the next; within a row it
        // is shared, so that a later header can be seen to clear it.
        UnitNames names;
        std::string shown;
        for (const auto& [kind, code] : c.statements) {
            noteDeclaredNames(names, kind, code);
            // Joins the statements so that a failure shows the whole sequence, since the result
            // depends on their order.
            shown.append(code).append(" / ");
        }
        EXPECT_EQ(declaredNames(names), c.declared) << shown;
    }
}

struct JumpCase {
    const char* input;
    const char* expected; // null: not the form
};

// The prefix put before a label number and the text that ends each goto: label 10 is written as
// goto cont10; with these values.
const JumpSpelling defaultJump{"cont", ";"};

// The three labels serve a negative, a zero and a positive value, and equal labels share a test:
// 10, 10, 30 needs only <= 0, 10, 20, 10 needs only == 0, and three equal labels leave a plain
// goto. Labels are compared as numbers but written as first spelled, so 010, 10, 10 gives goto
// cont010.
TEST(CxxForms, ArithmeticIf) {
    // The expression ends at its matching parenthesis, so the comma in F(A,B) separates no labels.
    // Exactly three labels must follow; two, four or an empty one give no form at all.
    const JumpCase cases[] = {
        {"IF (X) 10, 20, 30",
         "if ( X < 0 ) goto cont10; else if ( X == 0 ) goto cont20; else goto cont30;"},
        {"IF (X) 10, 10, 10", "goto cont10;"},
        {"IF (X) 10, 20, 20", "if ( X < 0 ) goto cont10; else goto cont20;"},
        {"IF (X) 10, 10, 30", "if ( X <= 0 ) goto cont10; else goto cont30;"},
        {"IF (X) 10, 20, 10", "if ( X == 0 ) goto cont20; else goto cont10;"},
        {"IF (X) 010, 10, 10", "goto cont010;"},
        {"if( F(A,B) - DIFF )1,2 , 3",
         "if ( F(A,B) - DIFF < 0 ) goto cont1; else if ( F(A,B) - DIFF == 0 ) goto cont2; else "
         "goto cont3;"},
        {"IF ( A.AND.B ) 1, 2, 3",
         "if ( A&&B < 0 ) goto cont1; else if ( A&&B == 0 ) goto cont2; else goto cont3;"},
        {"IF (X) GO TO 10", nullptr},
        {"IF (X) 10, 20", nullptr},
        {"IF (X) 10, 20, 30, 40", nullptr},
        {"IF (X) 10, , 30", nullptr},
        {"IF (X) THEN", nullptr},
        {"IF (X 10, 20, 30", nullptr},
        {"IFX = 1", nullptr},
    };
    for (const JumpCase& c : cases) {
        // Without a third argument the expression is written out in each test, so F(A,B) - DIFF
        // appears twice when the three labels differ.
        const std::optional<std::string> form = arithmeticIfForm(c.input, defaultJump);
        // A missing form is compared as the text (none), which makes the row fail with a readable
        // message where reading an empty optional would be undefined.
        if (c.expected)
            EXPECT_EQ(form.value_or("(none)"), c.expected) << c.input;
        else
            EXPECT_FALSE(form) << c.input << " gave " << *form;
    }
    // Prefix and ending are used exactly as given: with an empty ending no semicolon stands before
    // else or at the end.
    EXPECT_EQ(arithmeticIfForm("IF (X) 1, 1, 2", JumpSpelling{"L", ""}).value_or(""),
              "if ( X <= 0 ) goto L1 else goto L2");
}

// Read once, the expression is read by one test whatever the labels (so that a function in it
// runs once, as in FORTRAN), and still read when all the labels are one.
TEST(CxxForms, ArithmeticIfReadOnce) {
    // Only three different labels need f77_value, because only they take two tests; it is declared
    // in the if itself, so the else branch can still read it. Two different labels need one test,
    // which reads the expression once anyway. With one label there is no test, and the cast to
    // void keeps the call for its side effects.
    const JumpCase cases[] = {
        {"IF (F(X)) 10, 20, 30", "if ( const auto f77_value = F(X); f77_value < 0 ) goto cont10; "
                                 "else if ( f77_value == 0 ) goto cont20; else goto cont30;"},
        {"IF (F(X)) 10, 10, 10", "static_cast<void>( F(X) ); goto cont10;"},
        {"IF (F(X)) 10, 20, 20", "if ( F(X) < 0 ) goto cont10; else goto cont20;"},
        {"IF (F(X)) 10, 20, 10", "if ( F(X) == 0 ) goto cont20; else goto cont10;"},
    };
    for (const JumpCase& c : cases) {
        const std::optional<std::string> form =
            arithmeticIfForm(c.input, defaultJump, ArithmeticIfValue::ReadOnce);
        EXPECT_EQ(form.value_or("(none)"), c.expected) << c.input;
    }
}

// The position in the list becomes the case value, so K = 2 in GO TO (10, 20, 30), K reaches goto
// cont20. The switch has no default: a selector below 1 or above 3 goes on with the next
// statement, as in FORTRAN.
TEST(CxxForms, ComputedGoto) {
    // The comma before the selector may be missing. One bad label, empty or not a number, refuses
    // the whole list, so that no case number can shift.
    const JumpCase cases[] = {
        {"GO TO (10, 20, 30), K",
         "switch ( K ) { case 1: goto cont10; case 2: goto cont20; case 3: goto cont30; }"},
        {"GOTO (10,20) K+1", "switch ( K+1 ) { case 1: goto cont10; case 2: goto cont20; }"},
        {"go  to ( 5 ) , F( I, J )", "switch ( F( I, J ) ) { case 1: goto cont5; }"},
        {"GO TO 10", nullptr},
        {"GO TO N, (10, 20)", nullptr},
        {"GO TO (10, 20)", nullptr},
        {"GO TO (10, 20),", nullptr},
        {"GO TO (10, X), K", nullptr},
        {"GO TO (10,,20), K", nullptr},
        {"GO TO (10, 20 K", nullptr},
    };
    for (const JumpCase& c : cases) {
        const std::optional<std::string> form = computedGotoForm(c.input, defaultJump);
        if (c.expected)
            EXPECT_EQ(form.value_or("(none)"), c.expected) << c.input;
        else
            EXPECT_FALSE(form) << c.input << " gave " << *form;
    }
}

struct PassCase {
    // Copied to StructuredBlocks. The one-line IF with a computed GO TO is run with 0 and with 1,
    // and only 1 turns its jump into a switch.
    int structured;
    std::vector<std::string> input; // statements of a subroutine
    std::vector<std::string> expected;
};

// Through the pass: the jump forms in each block mode, label lines, and what stays FORTRAN ("//"
// lines and directives). The unit's own lines ("P()", "{", "}") are left out of the comparison.
TEST(CxxForms, InThePass) {
    // The input is fixed form: a statement starts in column 7, and a label stands in the columns
    // before it. A label becomes an output line of its own, so one input line can give two.
    const PassCase cases[] = {
        {0,
         {"      IF (X) 10, 20, 30"},
         {"  if ( X < 0 ) goto cont10; else if ( X == 0 ) goto cont20; else goto cont30;"}},
        {1, {"      IF (X) 10, 10, 30"}, {"  if ( X <= 0 ) goto cont10; else goto cont30;"}},
        // A one-line IF's statement: as written without the structured mode.
        {0, {"      IF (K .GT. 0) GO TO (10, 20), K"}, {"  if ( K > 0 ) GO TO ( 10, 20 ), K"}},
        {1,
         {"      IF (K .GT. 0) GO TO (10, 20), K"},
         {"  if ( K > 0 ) switch ( K ) { case 1: goto cont10; case 2: goto cont20; }"}},
        // The selector is escaped like any name; the switch's words are not.
        {0,
         {"      GO TO (10, 20), new"},
         {"  switch ( NEW ) { case 1: goto cont10; case 2: goto cont20; }"}},
        {1, {"   10 L = .TRUE."}, {"cont10: ;", "  L = true;"}},
        {0, {"   10 CONTINUE"}, {"cont10: ;", "  //CONTINUE"}},
        // "//" lines and directives keep their forms; logical constants go before every rule.
        {0, {"      WRITE(*,*) 1.0D0**2, .TRUE."}, {"  //WRITE( *, * ) 1.0D0**2, true"}},
        {1, {"#define X 1.0D0**2"}, {"#define X 1.0D0**2"}},
        // Names that DIMENSION, SAVE and NAMELIST list hide the intrinsics, as the classifier
        // names these statements.
        {0,
         {"      DIMENSION MIN(3)", "      SAVE /G/, DBLE", "      NAMELIST /COS/ SIN",
          "      X = MIN(1) + DBLE(I) + SIN(I) + COS(I)"},
         {"  //DIMENSION MIN( 3 )", "  //SAVE /G/, DBLE", "  //NAMELIST /COS/ SIN",
          "  X = MIN( 1 ) + DBLE( I ) + SIN( I ) + std::cos( I );"}},
        {1,
         {"      DIMENSION MIN(3)", "      X = MIN(1) + MAX(1, 2)"},
         {"  //DIMENSION MIN( 3 )", "  X = MIN( 1 ) + std::max( 1, 2 );"}},
        {0,
         {"      CALL F('MAX(1,2)**2', SQRT(2.0D0))"},
         {"  F( \"MAX(1,2)**2\", std::sqrt( 2.0e0 ) );"}},
    };
    for (const PassCase& c : cases) {
        ConversionOptions options;
        options.CxxForms = 1;
        options.StructuredBlocks = c.structured;
        // The statements need a unit around them, because declared names are collected per unit.
        std::vector<std::string> lines = {"      SUBROUTINE P"};
        lines.insert(lines.end(), c.input.begin(), c.input.end());
        lines.push_back("      END");
        std::vector<std::string> output = convertLines(lines, options);
        // The erase below takes two lines from the front and one from the back, so fewer than
        // three would run past the end; ASSERT leaves the test before that happens.
        ASSERT_GE(output.size(), 3u) << c.input[0];
        output.erase(output.begin(), output.begin() + 2);
        output.pop_back();
        // Whole lists are compared, so a surplus or missing line fails as well as a wrong one.
        EXPECT_EQ(output, c.expected) << c.input[0] << " (StructuredBlocks " << c.structured << ")";
    }
}

} // namespace
