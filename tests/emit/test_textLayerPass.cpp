// SPDX-License-Identifier: MIT
// The text layer through the whole pass, in both block modes: names, character constants, loop
// heads, comments and labels come out as their source has them.
#include "coreSupport.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// One row of the table. An empty structured list stands for "same as counted", so a row can't ask
// for a structured result of no lines at all.
struct PassCase {
    const char* name;
    Lines input;
    Lines counted;    // with StructuredBlocks 0
    Lines structured; // with StructuredBlocks 1; empty when the same as counted
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of PassCase. Without it a failing row would show up as raw bytes instead of its
// name.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds no state; it ties the rows of the four suites below to one test body. Those run as
// Names/TextLayerPass and so on, while the plain TESTs further down register under TextLayerPass
// itself.
class TextLayerPass : public ::testing::TestWithParam<PassCase> {};

// Both checks are EXPECT, so a row that fails in the counted mode still gets its structured result
// reported.
TEST_P(TextLayerPass, WritesTheseLinesInBothModes) {
    const PassCase& c = GetParam();
    // The first conversion takes the options as constructed, so its "StructuredBlocks 0" label
    // holds as long as 0 is the default.
    ConversionOptions options;
    EXPECT_EQ(convertLines(c.input, options), c.counted) << "StructuredBlocks 0";
    options.StructuredBlocks = 1;
    EXPECT_EQ(convertLines(c.input, options), c.structured.empty() ? c.counted : c.structured)
        << "StructuredBlocks 1";
}

// Most rows set a keyword next to a longer name that contains it: the IF in DIFF and the CALL in
// RECALL must survive while the real keyword is rewritten. The lower-case new and int are C++
// keywords and come out as NEW and INT, but renew, which merely contains one, keeps its case. In
// the one-line IF row the modes differ by the closing semicolon alone, and neither opens a brace.
INSTANTIATE_TEST_SUITE_P(
    Names, TextLayerPass,
    ::testing::Values(
        PassCase{"IF only where it stands",
                 {"      IF (DIFF .GT. 0) THEN", "      ENDIF"},
                 {"if ( DIFF > 0 ) ", "{", "}"},
                 {}},
        PassCase{"CALL only where it stands", {"      CALL RECALL(X)"}, {"RECALL( X );"}, {}},
        PassCase{"type names as whole words",
                 {"      REALPART = NBYTES + IWHILE", "      X = REAL (I)"},
                 {"REALPART = NBYTES + IWHILE;", "X = float ( I );"},
                 {}},
        PassCase{"reserved words as whole words",
                 {"      X = new + renew + int(Y)"},
                 {"X = NEW + renew + INT( Y );"},
                 {}},
        PassCase{"a one-line IF opens nothing",
                 {"      IF (X .GT. 0) Y = 1", "      IF (X) ATHENA = 1"},
                 {"if ( X > 0 ) Y = 1", "if ( X ) ATHENA = 1"},
                 {"if ( X > 0 ) Y = 1;", "if ( X ) ATHENA = 1;"}},
        PassCase{
            "two-word keywords with any white space",
            {"      IF (A) THEN", "      ELSE  IF (B) THEN", "      END  IF", "      GO  TO 10"},
            {"if ( A ) ", "{", "}", "else if ( B )", "{", "}", "goto cont10;"},
            {}},
        PassCase{"operator words", {"      L = A .EQV. B .neqv. C"}, {"L = A == B != C;"}, {}},
        PassCase{"the include keyword", {"#INCLUDE 'COMMON.INC'"}, {"#include \"COMMON.INC\""}, {}},
        PassCase{"a mark byte outside constants",
                 {"      X = Y\x01 + 'Z\x01'"},
                 {"X = Y\x01 + \"Z\x01\";"},
                 {}}));

// The delimiters change but the characters between them keep their meaning: '' becomes a single
// apostrophe, a doubled quote becomes \", and one backslash becomes two. The // between constants
// is left as an operator, not taken for a comment. In the two long rows the line may run past the
// usual width, since a break may fall neither in a literal nor in a name; what follows the break
// is indented by two blanks.
INSTANTIATE_TEST_SUITE_P(
    Constants, TextLayerPass,
    ::testing::Values(
        PassCase{"no rewrite inside",
                 {"      CALL F('calling .GT. REAL', 'A,B(C)')"},
                 {"F( \"calling .GT. REAL\", \"A,B(C)\" );"},
                 {}},
        PassCase{"doubled delimiters, quotes and backslashes",
                 {"      S = 'It''s' // \"say \"\"hi\"\"\" // 'C:\\D'"},
                 {"S = \"It's\" // \"say \\\"hi\\\"\" // \"C:\\\\D\";"},
                 {}},
        PassCase{"unterminated", {"      S = 'OPEN"}, {"S = \"OPEN\";"}, {}},
        PassCase{"continued", {"      S = 'AB", "     &CD'"}, {"S = \"AB CD\";"}, {}},
        PassCase{"never cut inside",
                 {"      CALL XERBLA('A long literal, with (parentheses) and, commas, inside "
                  "it: (a, b)', INFO, K)"},
                 // The ")" and "," inside the literal, from position 70 on, are no break.
                 {"XERBLA( \"A long literal, with (parentheses) and, commas, inside it: (a, "
                  "b)\", INFO, K )",
                  "  ;"},
                 {}},
        PassCase{"a long name is never cut",
                 {"      X = " + std::string(90, 'N')},
                 {"X = ", "  " + std::string(90, 'N') + ";"},
                 {}}));

// By default the loop heads move to 0-based indices, which keeps the number of turns: with N = 10
// and M = 8, DO I = 1, MIN(N, M), 3 runs over 1, 4, 7 and its C++ form over 0, 3, 6. A start of
// K+1 cancels to K. The sign of a named step is unknown until run time, so the condition tests INC
// and picks the matching comparison. Where two loops share label 20, the counted mode closes one
// block there and the structured mode both.
INSTANTIATE_TEST_SUITE_P(
    Loops, TextLayerPass,
    ::testing::Values(
        PassCase{"a name that holds DO",
                 {"      DO 30 IDO = 1, NDO", "   30 CONTINUE"},
                 {"for ( IDO = 0; IDO < NDO; IDO++ )", "{", "cont30:", "}"},
                 {}},
        PassCase{"a downward step",
                 {"      DO 10 I = N, 1, -1", "   10 CONTINUE"},
                 {"for ( I = N - 1; I >= 0; I-- )", "{", "cont10:", "}"},
                 {}},
        PassCase{"starts that are names or end in + 1",
                 {"      DO 20 J = K, M", "      DO 20 J = K+1, M", "   20 CONTINUE"},
                 {"for ( J = K - 1; J < M; J++ )", "{", "  for ( J = K; J < M; J++ )", "  {",
                  "cont20:", "  }"},
                 {"for ( J = K - 1; J < M; J++ )", "{", "  for ( J = K; J < M; J++ )", "  {",
                  "cont20:", "  }", "}"}},
        PassCase{"bounds with commas and a step",
                 {"      DO 40 I = 1, MIN(N, M), 3", "   40 CONTINUE"},
                 {"for ( I = 0; I < MIN( N, M ); I += 3 )", "{", "cont40:", "}"},
                 {}},
        PassCase{"a step that is a name",
                 {"      DO 60 I = 1, N, INC", "   60 CONTINUE"},
                 {"for ( I = 0; INC > 0 ? I < N : I >= N - 1; I += INC )", "{", "cont60:", "}"},
                 {}},
        PassCase{"no blanks",
                 {"      DO10I=1,N", "   10 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "}"},
                 {}},
        PassCase{"DO WHILE",
                 {"      DO WHILE (I .LT. N)", "      END DO", "      DOWHILE (X)", "      ENDDO"},
                 {"while ( I < N )", "{", "}", "while ( X )", "{", "}"},
                 {}},
        PassCase{"a labelled DO WHILE closes at its label in the structured mode",
                 {"      DO 10 WHILE (X)", "   10 CONTINUE"},
                 {"while ( X )", "{", "cont10:", "  //CONTINUE"},
                 {"while ( X )", "{", "cont10:", "}"}}));

// With the index shift off, the bounds stay as the source has them: N down to 1 keeps I = N and I
// >= 1, where the Loops suite expects N - 1 and I >= 0. The loop head must not depend on the block
// mode, so one expected text serves both.
TEST(TextLayerPass, LoopsAsWrittenWithoutAutoDecIndex) {
    ConversionOptions options;
    options.AutoDecIndex = 0;
    for (int structured : {0, 1}) {
        options.StructuredBlocks = structured;
        EXPECT_EQ(convertLines({"      DO 10 I = N, 1, -1", "   10 CONTINUE"}, options),
                  Lines({"for ( I = N; I >= 1; I-- )", "{", "cont10:", "}"}));
    }
}

INSTANTIATE_TEST_SUITE_P(CommentsAndLabels, TextLayerPass,
                         ::testing::Values(PassCase{"column 2 dropped only when blank",
                                                    {"CHELLO", "*DECK X", "C HELLO"},
                                                    {"/*", "**HELLO", "**DECK X", "**HELLO", "*/"},
                                                    {}},
                                           PassCase{"no comment ends the block early",
                                                    {"C/ x", "C a */ b"},
                                                    {"/*", "** / x", "**a * / b", "*/"},
                                                    {}},
                                           PassCase{"! comments in both modes",
                                                    {"! note", "      X = 1 ! why",
                                                     "      IF (X) THEN ! open", "      END IF"},
                                                    {"/*", "** note", "*/", "// why", "X = 1;",
                                                     "// open", "if ( X ) ", "{", "}"},
                                                    {}},
                                           PassCase{"a label on a short line of its own",
                                                    {"      X = 1", "   10", "      Y = 2"},
                                                    {"X = 1;", "cont10:", "", "Y = 2;"},
                                                    {}}));

// At the end of the input in the structured mode an open unit ends as its END would: its late
// declarations are written inside it, then it closes.
TEST(TextLayerPass, TheEndOfTheInputEndsAnOpenUnit) {
    ConversionOptions options;
    options.StructuredBlocks = 1;
    EXPECT_EQ(convertLines({"      SUBROUTINE S", "      INTEGER I", "      X = 1",
                            "      INTEGER J", "      IF (X) THEN"},
                           options),
              Lines({"S()", "{", "", "int    I;", "", "  X = 1;", "  if ( X ) ", "  {", "  }", "",
                     "int    J;", "", "}"}));
    // With no unit open, the same order holds without a unit's closing brace: the IF block closes,
    // then the late declaration follows it.
    EXPECT_EQ(convertLines({"      IF (X) THEN", "      INTEGER J"}, options),
              Lines({"if ( X ) ", "{", "}", "", "int    J;", ""}));
}

} // namespace
