// SPDX-License-Identifier: MIT
// The rewrites on masked texts: operator words, whole-word type names and reserved words,
// spacing outside constants, DO heads that keep their loop, comment lines.
#include "convert/commentLine.h"
#include "convert/loopHead.h"
#include "convert/reservedWords.h"
#include "convert/rewriteTables.h"
#include "convert/statementFinishing.h"
#include "syntax/maskedText.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

std::string spacedUnmasked(std::string indent, std::string text) {
    MaskedConstants constants;
    maskConstants(text, constants);
    std::string out = "kept:";
    appendSpacedUnmasked(out, indent, text, constants);
    return out.substr(5);
}

TEST(SpacedText, SpacingOutsideConstantsOnly) {
    const struct {
        const char* indent;
        const char* text;
        const char* expected;
    } cases[] = {
        {"", "F(A,B)", "F( A, B )"},
        {"", "F()", "F()"},
        {"", "F( )", "F( )"},
        {"", "G(A) ", "G( A ) "},
        {"  ", "CALL F('A,B(C)',X)", "  CALL F( \"A,B(C)\", X )"},
        {"", "S = 'It''s' // \"(,)\"", "S = \"It's\" // \"(,)\""},
        {"", "F('A')", "F( \"A\" )"},
        {"", "F('')", "F( \"\" )"},
        {"  ", "X = \x01(A)", "  X = \x01( A )"},
        {"", "A(1,2,3,4,5,6,7,8,9)='LONGER THAN EIGHT BYTES, (WITH) PUNCTUATION'",
         "A( 1, 2, 3, 4, 5, 6, 7, 8, 9 )=\"LONGER THAN EIGHT BYTES, (WITH) PUNCTUATION\""},
        {"(", ")", "()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spacedUnmasked(c.indent, c.text), c.expected) << c.text;
}

// Spacing as its rule reads, character by character with the neighbours of the input, then
// "(  )" made "()" left to right.
std::string referenceSpacing(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char previous = i > 0 ? text[i - 1] : 'x';
        const char next = i + 1 < text.size() ? text[i + 1] : 'x';
        if (c == '(' || c == ',') {
            out += c;
            if (next != ' ')
                out += ' ';
        } else if (c == ')') {
            if (previous != ' ')
                out += ' ';
            out += c;
        } else {
            out += c;
        }
    }
    std::string result;
    for (std::size_t i = 0; i < out.size();) {
        if (out.compare(i, 4, "(  )") == 0) {
            result += "()";
            i += 4;
        } else {
            result += out[i++];
        }
    }
    return result;
}

TEST(SpacedText, RandomTextsSpaceAsTheRuleSays) {
    std::mt19937 random(26);
    const std::string alphabet = "A (),'\"\x01";
    for (int round = 0; round < 20000; ++round) {
        std::string indent(random() % 3, ' ');
        std::string text;
        const int length = int(random() % 30);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        MaskedConstants constants;
        std::string masked = text;
        maskConstants(masked, constants);
        std::string out;
        appendSpacedUnmasked(out, indent, masked, constants);
        EXPECT_EQ(out, unmasked(referenceSpacing(indent + masked), constants)) << text;
    }
}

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
std::string escaped(std::string text) {
    escapeReservedWords(text);
    return text;
}

TEST(WordRewriting, OperatorWords) {
    const TextCase cases[] = {
        {"A.EQ.B", "A==B"},
        {"A .EQ. B", "A == B"},
        {"N.LT.0", "N<0"},
        {"I.LT.N.AND.J.LE.M", "I<N&&J<=M"},
        {".NOT.FLAG", "!FLAG"},
        {"X.and..true.", "X&&TRUE"},
        {"X.Or.Y.ne.Z.gt.W.ge.V.lt.U", "X||Y!=Z>W>=V<U"},
        {"X.GE.1.E5", "X>=1.E5"},
        // The masked text holds no constant; a quote here stands for code.
        {"'X.OR.Y'", "'X||Y'"},
        {"A.EQV.B .neqv. C", "A==B != C"},
        // .EQV. and .NEQV. are operators (were left as written).
        {"A.EQV.B.NEQV.C.XOR.D", "A==B!=C.XOR.D"},
        {"A.XOR.B", "A.XOR.B"},
        // The dot that ends a word that is no operator may begin one.
        {"A.B.AND.C", "A.B&&C"},
        {"A.EQ.NE.B", "A==NE.B"},
        // Operator words are read left to right, each ending at its closing dot (was "A.NE==B",
        // row by row).
        {"A.NE.EQ.B", "A!=EQ.B"},
        {"X.EQ.1.AND.Y", "X==1&&Y"},
        {"F = .FALSE.", "F = FALSE"},
        {"...", "..."},
        {"NO DOTS", "NO DOTS"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(operators(c.input), c.expected) << c.input;
}

TEST(WordRewriting, TypeNamesAsWholeWords) {
    const TextCase cases[] = {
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
        // The words of a type with any white space between them and in any letter case (were
        // left as written but with one blank in upper case).
        {"double  precision ddot, x", "double ddot, x"},
        {"DOUBLE\tPRECISION C", "double C"},
        {"Double Precision A", "double A"},
        {"DOUBLE \t PRECISION", "double"},
        {"double complex b", "DOUBLE COMPLEX b"},
        {"Double\t Complex Z", "DOUBLE COMPLEX Z"},
        {"DOUBLECOMPLEX E", "DOUBLE COMPLEX E"},
        {"DOUBLE PRECISIONS", "DOUBLE PRECISIONS"},
        // White space around the "*" of a length (was «float * 8 X»).
        {"REAL * 8 X", "double X"},
        {"logical* 1 L", "char L"},
        {"INTEGER\t*2 K", "short K"},
        {"REAL * 8X", "float * 8X"},
        {"REAL * N", "float * N"},
        {"DOUBLE", "DOUBLE"},
        {"INTEGER*8 K", "int*8 K"},
        {"REAL*10 X", "float*10 X"},
        {"CHARACTER*20 NAME", "char*20 NAME"},
        {"X = REAL(I)", "X = float(I)"},
        {"X = REAL (I)", "X = float (I)"},
        {"X = 2*REAL(I)+REAL(J)", "X = 2*float(I)+float(J)"},
        // Names that hold a type name stay (were "floatPART = 1" and "NcharS = 2").
        {"REALPART = 1", "REALPART = 1"},
        {"NBYTES = 2", "NBYTES = 2"},
        {"X = XREAL(I) + REAL_1 + REAL$ + R2REAL", "X = XREAL(I) + REAL_1 + REAL$ + R2REAL"},
        {"INTEGERS = 1", "INTEGERS = 1"},
        // A type name inserted is not read again together with the text after it (was
        // "double").
        {"REAL*8 PRECISION", "double PRECISION"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(typesToC(c.input), c.expected) << c.input;
    const TextCase deleted[] = {
        {"REAL*8 X", " X"},  {"INTEGER*8 K", "*8 K"},  {"CHARACTER*20 NAME", "*20 NAME"},
        {"INTEGER N", " N"}, {"INTEGERS", "INTEGERS"}, {"", ""},
    };
    for (const TextCase& c : deleted)
        EXPECT_EQ(typesDeleted(c.input), c.expected) << c.input;
}

TEST(WordRewriting, ReservedWordsEscapedAsWholeWords) {
    const TextCase cases[] = {
        {"  x = new + renew ", "  x = NEW + renew "},
        {" signed unsigned ", " SIGNED UNSIGNED "},
        {"int x", "INT x"},
        {"x=char(10)+float(i)", "x=CHAR(10)+FLOAT(i)"},
        {"Xint intX int_ int$ int1 _int", "Xint intX int_ int$ int1 _int"},
        {"INT Int", "INT Int"},
        {"volatile.and.case", "VOLATILE.and.CASE"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(escaped(c.input), c.expected) << c.input;
}

struct LoopCase {
    const char* input;
    const char* zeroBased;
    const char* asWritten;
};

TEST(LoopHead, BothIndexModes) {
    const LoopCase cases[] = {
        {"DO 10 I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"do i=1,n", "for ( i = 0; i < n; i++ )", "for ( i = 1; i <= n; i++ )"},
        {"DO I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10, I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        // The step is kept, and a start that is not an integer is moved down as text (were "I++"
        // with the step lost, and a name read as 0).
        {"DO 10 I = 1, N, 2", "for ( I = 0; I < N; I += 2 )", "for ( I = 1; I <= N; I += 2 )"},
        {"DO 10 I = 0, N", "for ( I = -1; I < N; I++ )", "for ( I = 0; I <= N; I++ )"},
        // Only the leading DO and its label go, and bounds split at commas outside parentheses
        // (were "I"/"N" with every "do" deleted, "10I", "MIN(N" and the fixed "for ( )").
        {"DO 30 IDO = 1, NDO", "for ( IDO = 0; IDO < NDO; IDO++ )",
         "for ( IDO = 1; IDO <= NDO; IDO++ )"},
        {"DO 10 I = N, 1, -1", "for ( I = N - 1; I >= 0; I-- )", "for ( I = N; I >= 1; I-- )"},
        {"DO 20 J = K, M", "for ( J = K - 1; J < M; J++ )", "for ( J = K; J <= M; J++ )"},
        {"DO 20 J = K+1, M", "for ( J = K; J < M; J++ )", "for ( J = K+1; J <= M; J++ )"},
        {"DO 40 I = 1, MIN(N, M), 3", "for ( I = 0; I < MIN(N, M); I += 3 )",
         "for ( I = 1; I <= MIN(N, M); I += 3 )"},
        {"DO 60 I = 1, N, INC", "for ( I = 0; INC > 0 ? I < N : I >= N - 1; I += INC )",
         "for ( I = 1; INC > 0 ? I <= N : I >= N; I += INC )"},
        {"DO10I=1,N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10 I = N - K + 1, 1, -2", "for ( I = N - K; I >= 0; I -= 2 )",
         "for ( I = N - K + 1; I >= 1; I -= 2 )"},
        {"DO 10 J = (J-1)*NB + 1, N, NB",
         "for ( J = (J-1)*NB; NB > 0 ? J < N : J >= N - 1; J += NB )",
         "for ( J = (J-1)*NB + 1; NB > 0 ? J <= N : J >= N; J += NB )"},
        {"DO 10 I = 1 + K, N", "for ( I = 1 + K - 1; I < N; I++ )",
         "for ( I = 1 + K; I <= N; I++ )"},
        {"DO 10 I = +3, N", "for ( I = 2; I < N; I++ )", "for ( I = +3; I <= N; I++ )"},
        {"DO 10 I = 10, M + 1, -1", "for ( I = 9; I >= M; I-- )",
         "for ( I = 10; I >= M + 1; I-- )"},
        {"DO 10 I = 1, SIZE(A, DIM=1)", "for ( I = 0; I < SIZE(A, DIM=1); I++ )",
         "for ( I = 1; I <= SIZE(A, DIM=1); I++ )"},
        // A step of 0 counts upward.
        {"DO 10 I = 1, N, 0", "for ( I = 0; I < N; I += 0 )", "for ( I = 1; I <= N; I += 0 )"},
        {"DO 10 I = 1, N, +1", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        // A "+ 1" that is no term of its own stays.
        {"DO 10 I = F(K+1), N", "for ( I = F(K+1) - 1; I < N; I++ )",
         "for ( I = F(K+1); I <= N; I++ )"},
        {"DO 10 I = K + 11, N", "for ( I = K + 11 - 1; I < N; I++ )",
         "for ( I = K + 11; I <= N; I++ )"},
        {"DO 10 I = K*+1, N", "for ( I = K*+1 - 1; I < N; I++ )", "for ( I = K*+1; I <= N; I++ )"},
        {"DO 10 I = 1.0E+1, N", "for ( I = 1.0E+1 - 1; I < N; I++ )",
         "for ( I = 1.0E+1; I <= N; I++ )"},
        {"DO 10 I = X1E+1, N", "for ( I = X1E; I < N; I++ )", "for ( I = X1E+1; I <= N; I++ )"},
        // The smallest 32-bit start value is computed in 64 bits.
        {"DO 10 I = -2147483648, N", "for ( I = -2147483649; I < N; I++ )",
         "for ( I = -2147483648; I <= N; I++ )"},
        // Folding stays within 64 bits; beyond, the value is text and a step gets the test.
        {"DO 10 I = -9223372036854775807, N", "for ( I = -9223372036854775808; I < N; I++ )",
         "for ( I = -9223372036854775807; I <= N; I++ )"},
        {"DO 10 I = -9223372036854775808, N", "for ( I = -9223372036854775808 - 1; I < N; I++ )",
         "for ( I = -9223372036854775808; I <= N; I++ )"},
        {"DO 10 I = 99999999999999999999, N", "for ( I = 99999999999999999999 - 1; I < N; I++ )",
         "for ( I = 99999999999999999999; I <= N; I++ )"},
        {"DO 10 I = 1, N, -9223372036854775808",
         "for ( I = 0; -9223372036854775808 > 0 ? I < N : I >= N - 1; I += "
         "-9223372036854775808 )",
         "for ( I = 1; -9223372036854775808 > 0 ? I <= N : I >= N; I += "
         "-9223372036854775808 )"},
        {"DO 10 I = 1, N, 9223372036854775807", "for ( I = 0; I < N; I += 9223372036854775807 )",
         "for ( I = 1; I <= N; I += 9223372036854775807 )"},
        {"DO 10 I = 1, -9223372036854775808, -1",
         "for ( I = 0; I >= -9223372036854775808 - 1; I-- )",
         "for ( I = 1; I >= -9223372036854775808; I-- )"},
        // Heads that do not read as a loop keep the plain reading of their pieces.
        {"DO 10 I = 1", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
        {"DO 10 I = 1, N, 2, 3", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO 10 I = 1, , 2", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
        {"DO", "for (  = -1;  < ; ++ )", "for (  = ;  <= ; ++ )"},
        {"DO 10 A(1) = 1, N", "for ( A(1) = 0; A(1) < N; A(1)++ )",
         "for ( A(1) = 1; A(1) <= N; A(1)++ )"},
        {"DO 10 \t I\t = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"DO  10  I J = 1, N", "for ( I J = 0; I J < N; I J++ )",
         "for ( I J = 1; I J <= N; I J++ )"},
        // A right piece that begins with a comma is no reason for the fixed head.
        {"DO 10 I =, 1 = 2", "for ( I = 0; I < ; I++ )", "for ( I = 1; I <= ; I++ )"},
    };
    for (const LoopCase& c : cases) {
        EXPECT_EQ(doLoopHead(c.input, LoopIndexing::ZeroBased, ";"), c.zeroBased) << c.input;
        EXPECT_EQ(doLoopHead(c.input, LoopIndexing::AsWritten, ";"), c.asWritten) << c.input;
    }
    EXPECT_EQ(doLoopHead("DO 10 I = 1, N", LoopIndexing::ZeroBased, ""), "for ( I = 0 I < N I++ )");
    EXPECT_EQ(doLoopHead("DO 10 I = 5, N, -1", LoopIndexing::ZeroBased, " ;;"),
              "for ( I = 4 ;; I >= N - 1 ;; I-- )");
}

// The indexing comes from AutoDecIndex at each call: any value but 0 counts from 0.
TEST(LoopHead, IndexingFromTheSettings) {
    ConversionOptions options;
    EXPECT_EQ(loopIndexing(options), LoopIndexing::ZeroBased);
    options.AutoDecIndex = 0;
    EXPECT_EQ(loopIndexing(options), LoopIndexing::AsWritten);
    options.AutoDecIndex = -5;
    EXPECT_EQ(doLoopHead("DO 10 I = 5, N", loopIndexing(options), " ;;"),
              "for ( I = 4 ;; I < N ;; I++ )");
}

TEST(LoopHead, MinusOne) {
    const TextCase cases[] = {
        {"1", "0"},
        {" 0 ", "-1"},
        {"-5", "-6"},
        {"K + 1", "K"},
        {"K+1", "K"},
        {"N - K + 1", "N - K"},
        {"(J-1)*NB + 1", "(J-1)*NB"},
        {"1 + K", "1 + K - 1"},
        {"(K+1)", "(K+1) - 1"},
        {"+1", "0"},
        {"A(I)+1", "A(I)"},
        {"K+ 2.1", "K+ 2.1 - 1"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(minusOne(c.input), c.expected) << c.input;
}

// No "*/" of a comment ends the "/*" block early, the "**" included.
TEST(CommentLine, WrittenBehindTheMarks) {
    EXPECT_EQ(commentLine("HELLO"), "**HELLO");
    EXPECT_EQ(commentLine("/ x"), "** / x");
    EXPECT_EQ(commentLine("A */ B */"), "**A * / B * /");
    EXPECT_EQ(commentLine("*/"), "*** /");
    EXPECT_EQ(commentLine(""), "**");
    EXPECT_TRUE(commentLineIsPlain("HELLO *"));
    EXPECT_FALSE(commentLineIsPlain("/ x"));
    EXPECT_FALSE(commentLineIsPlain("x */"));
}

} // namespace
