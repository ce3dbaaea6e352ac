// SPDX-License-Identifier: MIT
// Operator, logical-constant and type-name rewriting, and DO headers.
#include "convert/loopHead.h"
#include "convert/rewriteTables.h"
#include "coreSupport.h"

#include <gtest/gtest.h>

namespace {

std::string operators(std::string text) {
    convertLogicalOperators(text);
    return text;
}
std::string typesToC(std::string text) {
    convertTypeNamesToC(text);
    return text;
}
std::string typesDeleted(std::string text) {
    deleteTypeNames(text);
    return text;
}
std::string doHeader(std::string text, const ConversionOptions& options = ConversionOptions()) {
    return doLoopHead(text, loopIndexing(options), options.EndOfStatement);
}

struct RewriteCase {
    const char* input;
    const char* expected;
};

TEST(ConvertLogicalOperators, Table) {
    const RewriteCase cases[] = {
        {"A.EQ.B", "A==B"},
        {"A .EQ. B", "A == B"},
        {"I.LT.N.AND.J.LE.M", "I<N&&J<=M"},
        {".NOT.FLAG", "!FLAG"},
        {"X.and..true.", "X&&TRUE"},
        {"X.Or.Y.ne.Z.gt.W.ge.V.lt.U", "X||Y!=Z>W>=V<U"},
        {"X.GE.1.E5", "X>=1.E5"},
        // The masked text holds no constant; a quote here stands for code.
        {"'X.OR.Y'", "'X||Y'"},
        {"A.EQ.NE.B", "A==NE.B"},
        // Operator words are read left to right, each ending at its closing dot (was "A.NE==B",
        // row by row).
        {"A.NE.EQ.B", "A!=EQ.B"},
        // .EQV. and .NEQV. are operators (were left as written).
        {"A.EQV.B.NEQV.C.XOR.D", "A==B!=C.XOR.D"},
        {"F = .FALSE.", "F = FALSE"},
        {"", ""},
        {"NO DOTS", "NO DOTS"},
    };
    for (const RewriteCase& c : cases)
        EXPECT_EQ(operators(c.input), c.expected) << c.input;
}

TEST(ConvertTypeNames, ToC) {
    const RewriteCase cases[] = {
        {"INTEGER I, J", "int I, J"},
        {"integer*2 k", "short k"},
        {"LOGICAL*1 L", "char L"},
        {"LOGICAL*4 L", "int L"},
        {"BYTE B", "char B"},
        {"REAL*16 Q", "long double Q"},
        {"REAL*8 X", "double X"},
        {"REAL*4 X", "float X"},
        {"DOUBLE PRECISION D", "double D"},
        {"DOUBLEPRECISION D", "double D"},
        // Any white space between the words (was left as written with two blanks).
        {"DOUBLE  PRECISION D", "double D"},
        {"INTEGER*8 K", "int*8 K"},
        {"REAL*10 X", "float*10 X"},
        {"CHARACTER*20 NAME", "char*20 NAME"},
        // Type names change only as whole words, and what was inserted is not read again (were
        // "double", "floatPART = 1" and "NcharS = 2").
        {"REAL*8 PRECISION", "double PRECISION"},
        {"X = REAL(I)", "X = float(I)"},
        {"REALPART = 1", "REALPART = 1"},
        {"NBYTES = 2", "NBYTES = 2"},
        {"", ""},
    };
    for (const RewriteCase& c : cases)
        EXPECT_EQ(typesToC(c.input), c.expected) << c.input;
}

TEST(ConvertTypeNames, Deleted) {
    const RewriteCase cases[] = {
        {"REAL*8 X", " X"},
        {"INTEGER*8 K", "*8 K"},
        {"CHARACTER*20 NAME", "*20 NAME"},
        {"INTEGER N", " N"},
        {"", ""},
    };
    for (const RewriteCase& c : cases)
        EXPECT_EQ(typesDeleted(c.input), c.expected) << c.input;
}

struct DoCase {
    const char* input;
    const char* zeroBased;
    const char* asWritten;
};

TEST(ConvertDoHeader, BothIndexModes) {
    const DoCase cases[] = {
        {"DO 10 I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"do i=1,n", "for ( i = 0; i < n; i++ )", "for ( i = 1; i <= n; i++ )"},
        {"DO I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10, I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        // The step is kept, and a start that is not an integer is moved down as text (were
        // "I++" with the step lost, and a name read as 0).
        {"DO 10 I = 1, N, 2", "for ( I = 0; I < N; I += 2 )", "for ( I = 1; I <= N; I += 2 )"},
        {"DO 10 I = N, 1, -1", "for ( I = N - 1; I >= 0; I-- )", "for ( I = N; I >= 1; I-- )"},
        {"DO 20 J = K, M", "for ( J = K - 1; J < M; J++ )", "for ( J = K; J <= M; J++ )"},
        {"DO 10 I = 0, N", "for ( I = -1; I < N; I++ )", "for ( I = 0; I <= N; I++ )"},
        {"DO 10 I = +3, N", "for ( I = 2; I < N; I++ )", "for ( I = +3; I <= N; I++ )"},
        // Only the leading DO and its label go, and bounds split at commas outside parentheses
        // (were "I"/"N" with every "do" deleted, "10I", "MIN(N" and the fixed "for ( )").
        {"DO 30 IDO = 1, NDO", "for ( IDO = 0; IDO < NDO; IDO++ )",
         "for ( IDO = 1; IDO <= NDO; IDO++ )"},
        {"DO10I=1,N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10 I = 1, MIN(N, M)", "for ( I = 0; I < MIN(N, M); I++ )",
         "for ( I = 1; I <= MIN(N, M); I++ )"},
        {"DO 10 I = 1, SIZE(A, DIM=1)", "for ( I = 0; I < SIZE(A, DIM=1); I++ )",
         "for ( I = 1; I <= SIZE(A, DIM=1); I++ )"},
        {"DO 10 I = 1", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
        {"DO", "for (  = -1;  < ; ++ )", "for (  = ;  <= ; ++ )"},
        // The smallest 32-bit start value is computed in 64 bits.
        {"DO 10 I = -2147483648, N", "for ( I = -2147483649; I < N; I++ )",
         "for ( I = -2147483648; I <= N; I++ )"},
        // A head that does not read as a loop keeps the plain reading of its pieces.
        {"DO 10 \t I\t = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO  10  I J = 1, N", "for ( I J = 0; I J < N; I J++ )",
         "for ( I J = 1; I J <= N; I J++ )"},
        // A right piece that begins with a comma is no reason for the fixed head.
        {"DO 10 I =, 1 = 2", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
    };
    ConversionOptions options;
    for (const DoCase& c : cases) {
        options.AutoDecIndex = 1;
        EXPECT_EQ(doHeader(c.input, options), c.zeroBased) << c.input;
        options.AutoDecIndex = 0;
        EXPECT_EQ(doHeader(c.input, options), c.asWritten) << c.input;
    }
}

TEST(ConvertDoHeader, ReadsSettingsAtEachCall) {
    ConversionOptions options;
    options.EndOfStatement = "";
    EXPECT_EQ(doHeader("DO 10 I = 1, N", options), "for ( I = 0 I < N I++ )");
    options.AutoDecIndex = -5;
    options.EndOfStatement = " ;;";
    EXPECT_EQ(doHeader("DO 10 I = 5, N", options), "for ( I = 4 ;; I < N ;; I++ )");
}

} // namespace
