// SPDX-License-Identifier: MIT
// The typed scan of a file: unit headers and line ranges, what the declarations give each
// name, what the executable statements use, write and call, DO loop facts, and the reasons a
// unit is left untyped.
#include "convert/typed/unitScan.h"

#include "typedFacts.h"

#include <gtest/gtest.h>

namespace {

// Runs short fixed-form Fortran sources through scanTypedUnits with default conversion options and
// compares the units that come back, mostly after the facts helpers have rendered them as compact
// text. Most tests are tables: a row holds a source or a statement with its expected text, and
// each row is scanned afresh, so rows share no state. One source is scanned at a time and no call
// tree is built, so a variable handed to a call is recorded here as used, not as written. Line
// numbers count from 0 throughout, and the rendered text is compared whole, so a change in its
// format breaks many rows at once.
std::vector<TypedUnit> scan(const std::string& source) {
    return scanTypedUnits(source, ConversionOptions());
}

struct UnitCase {
    const char* source;
    // An empty list means the source must give no unit at all, which is what a file of comments
    // and blank lines expects.
    std::vector<std::string> units; // unitFacts of each unit, in order
};

// A header that cannot be read still gives a unit with its range, and the reason stands in
// brackets. The scan therefore never drops such a unit silently: SUBROUTINE S( A, 0, B ) keeps the
// dummies A and B beside its reason.
TEST(UnitScanTest, HeadersKindsAndLineRanges) {
    const UnitCase cases[] = {
        {"      PROGRAM MAIN\n      X = 1\n      END\n", {"Program MAIN() 0..2"}},
        {"      SUBROUTINE Sub( A, B )\n      END\n", {"Subroutine SUB(A,B) 0..1"}},
        {"      SUBROUTINE S\n      END\n      SUBROUTINE T(X)\n      END\n",
         {"Subroutine S() 0..1", "Subroutine T(X) 2..3"}},
        {"      SUBROUTINE ALT( X, *, * )\n      END\n",
         {"Subroutine ALT(X,*,*) 0..1 [it takes alternate returns]"}},
        {"      REAL*8 FUNCTION F( X )\n      F = X\n      END\n", {"Function F(X) -> D 0..2"}},
        {"      DOUBLE PRECISION FUNCTION DLAMCH( CMACH )\n      END\n",
         {"Function DLAMCH(CMACH) -> D 0..1"}},
        {"      CHARACTER*1 FUNCTION C( I )\n      END\n", {"Function C(I) -> C*1 0..1"}},
        {"      LOGICAL FUNCTION LSAME( CA, CB )\n      END\n",
         {"Function LSAME(CA,CB) -> L 0..1"}},
        // The type of an untyped FUNCTION: a later type statement, else the implicit rule.
        {"      FUNCTION IDX( N )\n      DOUBLE PRECISION IDX\n      END\n",
         {"Function IDX(N) -> D 0..2"}},
        {"      FUNCTION IDX( N )\n      END\n      FUNCTION X( N )\n      END\n",
         {"Function IDX(N) -> I 0..1", "Function X(N) -> R 2..3"}},
        {"      FUNCTION F( N )\n      IMPLICIT DOUBLE PRECISION (A-H,O-Z)\n      END\n",
         {"Function F(N) -> D 0..2"}},
        // A header continued on the next line is read once joined.
        {"      SUBROUTINE LONG( A,\n     $                 B )\n      END\n",
         {"Subroutine LONG(A,B) 0..2"}},
        {"      BLOCK DATA INIT\n      COMMON /C/ X\n      DATA X /1.0/\n      END\n",
         {"BlockData INIT() 0..3"}},
        // Statements without a header are one unit; comments alone none.
        {"C a comment\n      X = 1\n      Y = X\n", {"Program () 1..2"}},
        {"C only comments\n\nC here\n", {}},
        {"      SUBROUTINE 1X\n      END\n",
         {"Subroutine 1X() 0..1 [its header does not name it]"}},
        {"      SUBROUTINE S( A, 0, B )\n      END\n",
         {"Subroutine S(A,B) 0..1 [its header does not read]"}},
        {"      SUBROUTINE S( A, A )\n      END\n",
         {"Subroutine S(A) 0..1 [its header names a dummy twice]"}},
        // Comment lines and a trailing comment do not move the range.
        {"C head\n      SUBROUTINE S\nC body\n      END\nC after\n", {"Subroutine S() 1..3"}},
    };
    for (const UnitCase& c : cases) {
        const std::vector<TypedUnit> units = scan(c.source);
        std::vector<std::string> got;
        for (const TypedUnit& unit : units)
            got.push_back(unitFacts(unit));
        // Comparing whole vectors also catches a unit too many or too few, not just a wrong one.
        EXPECT_EQ(got, c.units) << c.source;
    }
}

struct NameCase {
    const char* source;
    const char* name; // upper case
    // Reads as name, type letter, then whatever applies: character length in brackets, array
    // extents in parentheses, the dummy's position from 0, a PARAMETER value, storage, and last
    // the written and ref marks. A fact that is absent from the string must be absent from the
    // name too.
    const char* facts;
};

// Each source below serves several rows of the table, and each row looks up one name in it. To
// cover a new declaration form, add it to a source and give a row for each name it affects.
TEST(UnitScanTest, DeclarationsGiveEachNameItsFacts) {
    // M is declared but never used in a statement, so it carries no ref, while the assignment INFO
    // = 0 gives INFO both written and ref.
    const char* const dgetf2 = "      SUBROUTINE DGETF2( M, N, A, LDA, IPIV, INFO )\n"
                               "      INTEGER            INFO, LDA, M, N\n"
                               "      INTEGER            IPIV( * )\n"
                               "      DOUBLE PRECISION   A( LDA, * )\n"
                               "      DOUBLE PRECISION   ONE, ZERO\n"
                               "      PARAMETER          ( ONE = 1.0D+0, ZERO = 0.0D+0 )\n"
                               "      INFO = 0\n"
                               "      END\n";
    // A length on the name itself beats the length of the statement: W*10 is 10 long and V(3)*2 is
    // an array of three elements of length 2, though the statement says plain CHARACTER. C, with
    // no length anywhere, shows none.
    const char* const characters = "      SUBROUTINE S( SRNAME, NAME, C )\n"
                                   "      CHARACTER*(*)      SRNAME\n"
                                   "      CHARACTER*6 NAME\n"
                                   "      CHARACTER C, W*10, V(3)*2\n"
                                   "      CHARACTER*(8) U\n"
                                   "      END\n";
    const char* const kinds = "      SUBROUTINE K( W )\n"
                              "      REAL*4 R4\n"
                              "      REAL*8 R8, W( 0:N, -1:1 )\n"
                              "      REAL R\n"
                              "      LOGICAL L\n"
                              "      DIMENSION D( 10, 2 )\n"
                              "      EXTERNAL EXT\n"
                              "      INTRINSIC MAX\n"
                              "      INTEGER LEN\n"
                              "      PARAMETER ( LEN = 8, HALF = 0.5E0, NAME = 'A''B' )\n"
                              "      END\n";
    // The ranges replace the default rule only for the letters they list: X falls in O-Z and is D,
    // LX is L, and K lies in neither range and stays I.
    const char* const implicits = "      SUBROUTINE I\n"
                                  "      IMPLICIT DOUBLE PRECISION (A-H,O-Z), LOGICAL (L)\n"
                                  "      X = 1\n"
                                  "      K = 1\n"
                                  "      LX = .TRUE.\n"
                                  "      END\n";
    // Under IMPLICIT NONE an undeclared name is still recorded, with the type Implicit in place of
    // a letter, so a missing declaration stays visible to later steps.
    const char* const none = "      SUBROUTINE I\n"
                             "      IMPLICIT NONE\n"
                             "      INTEGER J\n"
                             "      X = 1\n"
                             "      J = 1\n"
                             "      END\n";
    // A block named again goes on counting where it stopped: A and N are WORK#0 and WORK#1, so
    // LAST is WORK#2. COMMON without a name is stored as _BLNK_. DATA values are dealt out in
    // order and repeat counts expanded, so 2*0 gives V the values 0, 0. FIRST gets its LOGICAL
    // type although that statement follows the DATA. SAVE /OTHER/ leaves no saved mark on Q.
    const char* const storage = "      SUBROUTINE C\n"
                                "      COMMON /WORK/ A( 10 ), N, /OTHER/ Q\n"
                                "      COMMON X, Y\n"
                                "      COMMON /WORK/ LAST\n"
                                "      SAVE S, /OTHER/\n"
                                "      INTEGER V( 2 ), K / 4 /\n"
                                "      DATA T, U / 1.0, 3.0 /, V / 2*0 /, FIRST / .TRUE. /\n"
                                "      LOGICAL FIRST\n"
                                "      END\n";
    // A bare SAVE marks the local X but neither the dummy D nor the constant P, which have no
    // local storage to keep.
    const char* const saveAll = "      SUBROUTINE C( D )\n"
                                "      PARAMETER ( P = 1 )\n"
                                "      SAVE\n"
                                "      X = D\n"
                                "      END\n";
    // F( X, Y ) = ... and A( 1 ) = ... look alike. Only the declared extent of A tells them apart:
    // A has one, so the line assigns an element, while F has none and becomes a statement
    // function. B is used through the body of F as well as in the call.
    const char* const statementFunctions = "      SUBROUTINE SF( A, B )\n"
                                           "      DOUBLE PRECISION A( 2 ), B, F, X, Y\n"
                                           "      F( X, Y ) = X*Y + B\n"
                                           "      A( 1 ) = F( B, 2.0D0 )\n"
                                           "      A( 2 ) = 3\n"
                                           "      END\n";
    // The attribute form of type statements, as later LAPACK units write them.
    const char* const attributes = "      SUBROUTINE Q( A, LDA, N )\n"
                                   "      INTEGER, INTENT( IN ) :: LDA, N\n"
                                   "      DOUBLE PRECISION, INTENT( IN ) :: A( LDA, * )\n"
                                   "      DOUBLE PRECISION, PARAMETER :: ZERO = 0.0D0\n"
                                   "      LOGICAL, EXTERNAL :: DISNAN\n"
                                   "      INTEGER, DIMENSION( 3 ) :: V, W( 2 )\n"
                                   "      DOUBLE PRECISION :: X\n"
                                   "      CHARACTER(1) NORM\n"
                                   "      CHARACTER(LEN=8) :: S\n"
                                   "      END\n";
    // W shows that extents on a name override the DIMENSION attribute: V takes the 3 from the
    // attribute, W its own 2.
    const NameCase cases[] = {
        {attributes, "A", "A D(LDA,*) arg0"},
        {attributes, "N", "N I arg2"},
        {attributes, "ZERO", "ZERO D =0.0D0"},
        {attributes, "DISNAN", "DISNAN L external"},
        {attributes, "V", "V I(3)"},
        {attributes, "W", "W I(2)"},
        {attributes, "X", "X D"},
        {attributes, "NORM", "NORM C*[1]"},
        {attributes, "S", "S C*[8]"},
        {dgetf2, "M", "M I arg0"},
        {dgetf2, "A", "A D(LDA,*) arg2"},
        {dgetf2, "IPIV", "IPIV I(*) arg4"},
        {dgetf2, "INFO", "INFO I arg5 written ref"},
        {dgetf2, "ONE", "ONE D =1.0D+0"},
        {characters, "SRNAME", "SRNAME C*[*] arg0"},
        {characters, "NAME", "NAME C*[6] arg1"},
        {characters, "C", "C C arg2"},
        {characters, "W", "W C*[10]"},
        {characters, "V", "V C*[2](3)"},
        {characters, "U", "U C*[8]"},
        {kinds, "R4", "R4 R"},
        {kinds, "R8", "R8 D"},
        {kinds, "W", "W D(0:N,-1:1) arg0"},
        {kinds, "N", "N I ref"},
        {kinds, "R", "R R"},
        {kinds, "L", "L L"},
        {kinds, "D", "D R(10,2)"},
        {kinds, "EXT", "EXT R external"},
        {kinds, "MAX", "MAX I intrinsic"},
        {kinds, "LEN", "LEN I =8"},
        {kinds, "HALF", "HALF R =0.5E0"},
        {kinds, "NAME", "NAME I ='A''B'"},
        {implicits, "X", "X D written ref"},
        {implicits, "K", "K I written ref"},
        {implicits, "LX", "LX L written ref"},
        {none, "X", "X Implicit written ref"},
        {none, "J", "J I written ref"},
        {storage, "A", "A R(10) common WORK#0"},
        {storage, "N", "N I common WORK#1"},
        {storage, "Q", "Q R common OTHER#0"},
        {storage, "X", "X R common _BLNK_#0"},
        {storage, "Y", "Y R common _BLNK_#1"},
        {storage, "LAST", "LAST I common WORK#2"},
        {storage, "S", "S R saved"},
        {storage, "T", "T R data{1.0}"},
        {storage, "U", "U R data{3.0}"},
        {storage, "V", "V I(2) data{0, 0}"},
        {storage, "K", "K I data{4}"},
        {storage, "FIRST", "FIRST L data{.TRUE.}"},
        {saveAll, "X", "X R saved written ref"},
        {saveAll, "D", "D R arg0 ref"},
        {saveAll, "P", "P R =1"},
        {statementFunctions, "F", "F D sf(X,Y)=X*Y + B ref"},
        {statementFunctions, "B", "B D arg1 ref"},
        {statementFunctions, "A", "A D(2) arg0 written ref"},
    };
    for (const NameCase& c : cases) {
        const std::vector<TypedUnit> units = scan(c.source);
        // An ASSERT ends the whole test, so later rows go unchecked. It is needed here because
        // units[0] does not exist when the scan finds nothing.
        ASSERT_EQ(units.size(), 1u) << c.source;
        const TypedName* name = units[0].find(c.name);
        // find gives null for a name the unit does not hold, and the next line dereferences the
        // result.
        ASSERT_NE(name, nullptr) << c.name << " in\n" << c.source;
        EXPECT_EQ(nameFacts(units[0], *name), c.facts) << c.source;
    }
    // A statement function's dummies are no names of the unit unless it declares them.
    const std::vector<TypedUnit> units =
        scan("      SUBROUTINE SF\n      G( Z ) = Z + 1\n      Y = G( 2.0 )\n      END\n");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].find("Z"), nullptr);
    // A reference to a statement function is not a call, since its body belongs to the unit
    // itself; G( 2.0 ) must leave the list empty.
    EXPECT_TRUE(units[0].calls.empty());
}

// One body feeds two checks: the marks each name ends up with, then the list of calls. Both depend
// on the line positions, so a line inserted into the body shifts the expected @ numbers after it.
TEST(UnitScanTest, ExecutableStatementsUseWriteAndCall) {
    const char* const body = "      SUBROUTINE E( A, LDA, N, S, INFO )\n"
                             "      INTEGER LDA, N, INFO\n"
                             "      DOUBLE PRECISION A( LDA, * ), T\n"
                             "      CHARACTER*(*) S\n"
                             "      EXTERNAL DLAMCH\n"
                             "      DOUBLE PRECISION DLAMCH\n"
                             "      IF( N.LT.0 ) INFO = -1\n"
                             "      IF( INFO.NE.0 ) CALL XERBLA( 'E', -INFO )\n"
                             "      T = MAX( ABS( A( 1, 1 ) ), DLAMCH( 'E' ) )\n"
                             "      READ( 5, *, IOSTAT = IOS ) K, ( B( I ), I = 1, K )\n"
                             "      WRITE( 6, FMT = 9999 ) T, Q\n"
                             "      CALL SUB( A, A( 2, 1 ), S( 1:2 ), S, 'X', N+1, T, 2.0 )\n"
                             "      CALL NOARGS\n"
                             "      U = FUNC( N ) + IFUN( LDA )\n"
                             " 9999 FORMAT( 1X, F8.3 )\n"
                             "      END\n";
    const std::vector<TypedUnit> units = scan(body);
    ASSERT_EQ(units.size(), 1u);
    const TypedUnit& unit = units[0];
    const NameCase names[] = {
        {body, "INFO", "INFO I arg4 written ref"},
        {body, "N", "N I arg2 ref"},
        {body, "T", "T D written ref"},
        {body, "IOS", "IOS I written ref"},
        {body, "K", "K I written ref"},
        {body, "B", "B R written ref"},
        {body, "I", "I I written ref"},
        {body, "Q", "Q R ref"},
        {body, "DLAMCH", "DLAMCH D external ref calledAsFunction"},
        {body, "XERBLA", "XERBLA R external ref calledAsSubroutine"},
        {body, "FUNC", "FUNC R external ref calledAsFunction"},
        {body, "IFUN", "IFUN I external ref calledAsFunction"},
    };
    for (const NameCase& c : names) {
        const TypedName* name = unit.find(c.name);
        ASSERT_NE(name, nullptr) << c.name;
        EXPECT_EQ(nameFacts(unit, *name), c.facts);
    }
    // Intrinsics the unit does not redeclare are no names and no calls.
    EXPECT_EQ(unit.find("MAX"), nullptr);
    EXPECT_EQ(unit.find("ABS"), nullptr);
    std::vector<std::string> calls;
    for (const TypedCall& call : unit.calls)
        calls.push_back(callFacts(call));
    const std::vector<std::string> expected = {
        "XERBLA S @7: Constant:C Expression:I",
        "DLAMCH F @8: Constant:C",
        "SUB S @11: Name:A:D Element:A:D Substring:S:C Name:S:C Constant:C Expression:I "
        "Name:T:D Expression:R",
        "NOARGS S @12:",
        "FUNC F @13: Name:N:I",
        "IFUN F @13: Name:LDA:I",
    };
    EXPECT_EQ(calls, expected);
}

// Name( ... ) may be an array element, a substring, an intrinsic or a function, and only the
// declarations decide. X( 2 ) gives no call because X has an extent, while G has none and is no
// intrinsic, so it is one.
TEST(UnitScanTest, FunctionReferencesAndArrays) {
    const char* const source = "      SUBROUTINE R( X, C )\n"
                               "      REAL X( 10 ), Y\n"
                               "      CHARACTER*8 C\n"
                               "      INTEGER MAX\n"
                               "      Y = X( 2 ) + G( X, Y ) + LEN( C ) + MOD( 3, 2 )\n"
                               "      C( 1:2 ) = 'AB'\n"
                               "      Y = MAX( 1, 2 )\n"
                               "      Y = DBLE( Y ) * H( 1.0D0 + Y, Y.GT.0.0, 'Q' // C )\n"
                               "      END\n";
    const std::vector<TypedUnit> units = scan(source);
    ASSERT_EQ(units.size(), 1u);
    std::vector<std::string> calls;
    for (const TypedCall& call : units[0].calls)
        calls.push_back(callFacts(call));
    // MAX declared INTEGER is the unit's own function; LEN and MOD stay intrinsics.
    const std::vector<std::string> expected = {
        "G F @4: Name:X:R Name:Y:R",
        "MAX F @6: Expression:I Expression:I",
        "H F @7: Expression:D Expression:L Expression:C",
    };
    EXPECT_EQ(calls, expected);
    // Assigning the substring C( 1:2 ) marks the whole of C as written.
    EXPECT_EQ(nameFacts(units[0], *units[0].find("C")), "C C*[8] arg1 written ref");
}

struct LoopCase {
    const char* source;
    // Loops come in the order of their DO statements, so an outer loop precedes the loops inside
    // it.
    std::vector<std::string> loops; // loopFacts, scan only
};

// Written-in-body concerns the names in the bounds, not the DO variable. Used-after tells whether
// the DO variable's value can still matter once the loop has ended, so it must survive the loop.
TEST(UnitScanTest, LoopsTheirRangesBoundsAndLaterUse) {
    const LoopCase cases[] = {
        // Nested loops sharing a label; neither variable is used outside its loops.
        {"      SUBROUTINE L( N )\n"
         "      DO 10 J = 1, N\n"
         "      DO 10 I = J, N, 2\n"
         "   10 CONTINUE\n"
         "      END\n",
         {"@1..3 J bounds(N) written-in-body:0 used-after:0",
          "@2..3 I bounds(J,N) written-in-body:0 used-after:0"}},
        // END DO, a bound assigned in the body, the variable read after the loop.
        {"      SUBROUTINE L( N )\n"
         "      DO I = 1, M\n"
         "        M = M - 1\n"
         "      END DO\n"
         "      K = I\n"
         "      END\n",
         {"@1..3 I bounds(M) written-in-body:1 used-after:1"}},
        // A DO WHILE between them keeps END DO matched; an inner DO writing a bound.
        {"      SUBROUTINE L( N )\n"
         "      DO 20, K = 1, N\n"
         "        DO WHILE( K.GT.0 )\n"
         "          DO N = 1, 3\n"
         "          ENDDO\n"
         "        END DO\n"
         "   20 CONTINUE\n"
         "      END\n",
         {"@1..6 K bounds(N) written-in-body:1 used-after:0",
          "@3..4 N bounds() written-in-body:0 used-after:1"}},
        // A name standing twice in the bounds is one bound name.
        {"      SUBROUTINE L( N )\n"
         "      DO 10 K = N, N + 31\n"
         "   10 Y = K\n"
         "      END\n",
         {"@1..2 K bounds(N) written-in-body:0 used-after:0"}},
        // A dummy as DO variable is seen by the caller after the loop.
        {"      SUBROUTINE L( I )\n"
         "      DO 30 I = 1, 3\n"
         "   30 X = I\n"
         "      END\n",
         {"@1..2 I bounds() written-in-body:0 used-after:1"}},
        // The loop variable read by a logical IF within the loop, and READ into a bound.
        {"      SUBROUTINE L\n"
         "      DO 40 I = 1, N\n"
         "        IF( I.GT.2 ) READ( 5, * ) N\n"
         "   40 CONTINUE\n"
         "      END\n",
         {"@1..3 I bounds(N) written-in-body:1 used-after:0"}},
    };
    for (const LoopCase& c : cases) {
        const std::vector<TypedUnit> units = scan(c.source);
        ASSERT_EQ(units.size(), 1u) << c.source;
        std::vector<std::string> got;
        for (const LoopFacts& loop : units[0].loops)
            got.push_back(loopFacts(loop));
        // The expected text covers only what the scan can tell by itself; whether a call in the
        // body changes a bound needs the callee's facts and is not checked here.
        EXPECT_EQ(got, c.loops) << c.source;
    }
}

struct ReasonCase {
    const char* statement;
    // An empty string means the unit stays typed, so such rows guard against a statement being
    // refused by mistake.
    const char* reason;
};

TEST(UnitScanTest, UntypedReasons) {
    // The length decides for the numeric types: INTEGER*4 passes while INTEGER*2 does not, and
    // COMPLEX*16 passes while REAL*16 does not. EXIT and CYCLE stand outside a loop in these rows
    // and still give no reason, so the scan does not tie them to one.
    const ReasonCase cases[] = {
        // COMPLEX names are typed since complex values are written as std::complex.
        {"      COMPLEX Z", ""},
        {"      DOUBLE COMPLEX Z", ""},
        {"      COMPLEX*16 Z", ""},
        {"      EQUIVALENCE ( A, B )", "it uses EQUIVALENCE"},
        {"      ENTRY OTHER( X )", "it has ENTRY points"},
        {"      NAMELIST /G/ X", "it uses NAMELIST"},
        {"      DATA ( V( I ), I = 1, 3 ) / 3*0.0 /", "its DATA statement sets array elements"},
        {"      REAL*16 Q", "it declares names of a type the typed mode does not take"},
        {"      INTEGER*2 H", "it declares names of a type the typed mode does not take"},
        {"      LOGICAL*1 B", "it declares names of a type the typed mode does not take"},
        {"      INTEGER*4 I4", ""},
        // EXIT and CYCLE are typed as break and continue: they once left the unit untyped.
        {"      IF( X.GT.0 ) EXIT", ""},
        {"      CYCLE", ""},
        {"      REAL, POINTER :: P", "it holds a declaration the typed mode does not read"},
        {"      REAL X", ""},
        {"      X = 1", ""},
        {"      STOP 'done'", ""},
    };
    for (const ReasonCase& c : cases) {
        const std::string source =
            std::string("      SUBROUTINE U( X )\n") + c.statement + "\n      END\n";
        const std::vector<TypedUnit> units = scan(source);
        ASSERT_EQ(units.size(), 1u) << c.statement;
        EXPECT_EQ(units[0].untypedReason, c.reason) << c.statement;
    }
    // The reason belongs to its unit alone.
    const std::vector<TypedUnit> units = scan("      SUBROUTINE A\n      EQUIVALENCE ( X, Y )\n    "
                                              "  END\n      SUBROUTINE B\n      END\n");
    // Both units must be found: a reason in the first must not stop the scan from reaching the
    // second.
    ASSERT_EQ(units.size(), 2u);
    // Only the presence of a reason matters here, as the table above already fixes its wording.
    EXPECT_FALSE(units[0].untypedReason.empty());
    EXPECT_TRUE(units[1].untypedReason.empty());
}

// An output list normally just uses its names, but an implied DO inside it assigns its variable on
// every pass, so that variable needs the written mark.
TEST(UnitScanTest, ImpliedDoVariablesOfOutputListsAreWritten) {
    const std::vector<TypedUnit> units = scan("      SUBROUTINE W( X, N, M )\n"
                                              "      REAL X( * )\n"
                                              "      WRITE( 6, * ) ( X( I ), I = 1, N ), M\n"
                                              "      PRINT *, ( J, J = 1, 3 )\n"
                                              "      END\n");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(nameFacts(units[0], *units[0].find("I")), "I I written ref");
    EXPECT_EQ(nameFacts(units[0], *units[0].find("J")), "J I written ref");
    // The array inside the implied DO is only read; the mark must land on the variable that steps
    // through it and not on the whole list.
    EXPECT_EQ(nameFacts(units[0], *units[0].find("X")), "X R(*) arg0 ref");
    // M follows the closing parenthesis of the implied DO and must be read as an ordinary item.
    EXPECT_EQ(nameFacts(units[0], *units[0].find("M")), "M I arg2 ref");
}

// Fortran ignores case, so aB, Ab and AB are one name. Lookups use the upper-case form, while the
// spelling is kept beside it for output.
TEST(UnitScanTest, NamesKeepTheSpellingOfTheirFirstAppearance) {
    const std::vector<TypedUnit> units = scan("      subroutine Low( aB )\n"
                                              "      integer Ab\n"
                                              "      AB = 1\n"
                                              "      call xerbla( 'x', Ab )\n"
                                              "      end\n");
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].spelling, "Low");
    EXPECT_EQ(units[0].name, "LOW");
    // The dummy list comes first, so its aB wins over the Ab of the declaration and the AB of the
    // assignment.
    EXPECT_EQ(units[0].find("AB")->spelling, "aB");
    EXPECT_EQ(units[0].find("AB")->firstLine, 0u);
    EXPECT_EQ(units[0].find("XERBLA")->spelling, "xerbla");
    EXPECT_EQ(units[0].find("XERBLA")->firstLine, 3u);
}

} // namespace
