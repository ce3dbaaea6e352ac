// SPDX-License-Identifier: MIT
// Operator, logical-constant and type-name rewriting, and DO headers.
#include "convert/doHeader.h"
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
    std::string scratch = "stale";
    convertDoHeader(text, scratch, options);
    return text;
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
        {"'X.OR.Y'", "'X||Y'"},
        {"A.EQ.NE.B", "A==NE.B"},
        // Rows apply one after another: .EQ. (row 2) takes the shared dot before .NE. (row 4).
        {"A.NE.EQ.B", "A.NE==B"},
        {"A.EQV.B.NEQV.C.XOR.D", "A.EQV.B.NEQV.C.XOR.D"},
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
        {"DOUBLE  PRECISION D", "DOUBLE  PRECISION D"},
        {"INTEGER*8 K", "int*8 K"},
        {"REAL*10 X", "float*10 X"},
        {"CHARACTER*20 NAME", "char*20 NAME"},
        {"REAL*8 PRECISION", "double"},
        {"X = REAL(I)", "X = float(I)"},
        {"REALPART = 1", "floatPART = 1"},
        {"NBYTES = 2", "NcharS = 2"},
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
        {"DO 10 I = 1, N, 2", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10 I = N, 1, -1", "for ( I = -1; I < 1; I++ )", "for ( I = N; I <= 1; I++ )"},
        {"DO 20 J = K, M", "for ( J = -1; J < M; J++ )", "for ( J = K; J <= M; J++ )"},
        {"DO 10 I = 0, N", "for ( I = -1; I < N; I++ )", "for ( I = 0; I <= N; I++ )"},
        {"DO 10 I = +3, N", "for ( I = 2; I < N; I++ )", "for ( I = +3; I <= N; I++ )"},
        {"DO 30 IDO = 1, NDO", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO10I=1,N", "for ( 10I = 0; 10I < N; 10I++ )", "for ( 10I = 1; 10I <= N; 10I++ )"},
        {"DO 10 I = 1, MIN(N, M)", "for ( I = 0; I < MIN(N; I++ )",
         "for ( I = 1; I <= MIN(N; I++ )"},
        {"DO 10 I = 1, SIZE(A, DIM=1)", "for ( )", "for ( )"},
        {"DO 10 I = 1", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
        {"DO", "for (  = -1;  < ; ++ )", "for (  = ;  <= ; ++ )"},
        // The smallest 32-bit start value is computed in 64 bits.
        {"DO 10 I = -2147483648, N", "for ( I = -2147483649; I < N; I++ )",
         "for ( I = -2147483648; I <= N; I++ )"},
        // The loop variable is simplified before the label is dropped.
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
