// SPDX-License-Identifier: MIT
// The statement rules: text, direct lines, level and open DO count for each kind.
#include "convert/passState.h"
#include "convert/statementRules.h"
#include "coreSupport.h"
#include "emit/conversionPass.h"
#include "emit/lineFinishing.h"
#include "emit/passOutput.h"
#include "emit/passWrites.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using K = StatementKind;
using Lines = std::vector<std::string>;

std::string repeated(std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text.append(unit);
    return text;
}

struct RuleCase {
    K kind;
    const char* text;
    int level;
    int doCount;
    const char* expectedText;
    int expectedLevel;
    int expectedDoCount;
    bool brace;
    Lines direct;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << statementKindName(c.kind) << ' ' << c.text;
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, TextLevelCountsAndDirectLines) {
    ConversionOptions options;
    const RuleCase& c = GetParam();
    PassState state(options);
    ListSink sink;
    PassOutput out(options, sink);
    state.currentKind = c.kind;
    state.statementText = c.text;
    state.statementLabel = "7"; // a view: the literal outlives the test
    state.indentLevel = c.level;
    state.openDoCount = c.doCount;
    state.commentBlockOpen = true;
    state.declarationSection = true;
    applyStatementRule(state);
    writeAnsweredLines(state, out);
    EXPECT_EQ(state.statementText, c.expectedText);
    EXPECT_EQ(state.indentLevel, c.expectedLevel);
    EXPECT_EQ(state.openDoCount, c.expectedDoCount);
    EXPECT_EQ(state.writes.openBraceAfter, c.brace);
    EXPECT_EQ(sink.lines, c.direct);
    EXPECT_FALSE(state.writes.withheld);
    // The rule contract: these belong to the pass.
    EXPECT_EQ(state.currentKind, c.kind);
    EXPECT_EQ(state.statementLabel, "7");
    EXPECT_TRUE(state.commentBlockOpen);
    EXPECT_TRUE(state.declarationSection);
}

INSTANTIATE_TEST_SUITE_P(
    Executable, RuleTest,
    ::testing::Values(
        RuleCase{K::Subroutine, "SUBROUTINE FOO(A,B)", 0, 0, "FOO(A,B)", 0, 0, true, {}},
        RuleCase{K::Subroutine, "subroutine bar", 0, 0, "bar()", 0, 0, true, {}},
        RuleCase{K::Program, "PROGRAM MAIN", 0, 0, "MAIN()", 0, 0, true, {}},
        RuleCase{K::End, "END", 1, 2, "}", 0, 2, false, {}},
        RuleCase{K::End, "END", 0, 0, "}", -1, 0, false, {}},
        RuleCase{K::If, "IF (A .EQ. B) THEN", 1, 0, "if (A == B) ", 1, 0, true, {}},
        RuleCase{K::If, "IF (X .GT. 0) Y = 1", 1, 0, "if (X > 0) Y = 1", 1, 0, false, {}},
        // Only the leading IF changes, and only a THEN right after the condition opens a block
        // (were "DifF", and "AA" with a brace).
        RuleCase{K::If, "IF (DIFF .GT. 0) THEN", 0, 0, "if (DIFF > 0) ", 0, 0, true, {}},
        RuleCase{K::If, "IF (X) ATHENA = 1", 0, 0, "if (X) ATHENA = 1", 0, 0, false, {}},
        RuleCase{K::If, "if (x) then", 0, 0, "if (x) ", 0, 0, true, {}},
        RuleCase{K::ElseIf, "ELSEIF (A .LT. B) THEN", 2, 1, "else if (A < B)", 1, 1, true, {"  }"}},
        RuleCase{
            K::ElseIf, "ELSE IF (A .GT. B) THEN", 2, 0, "else if (A > B)", 1, 0, true, {"  }"}},
        RuleCase{K::ElseIf, "else if (a) then", 1, 0, "else if (a)", 0, 0, true, {"}"}},
        RuleCase{K::Else, "ELSE", 2, 0, "else", 1, 0, true, {"  }"}},
        // The statement's keyword changes in any letter case (was left as "Else").
        RuleCase{K::Else, "Else", 1, 0, "else", 0, 0, true, {"}"}},
        RuleCase{K::EndIf, "END IF", 2, 1, "}", 1, 1, false, {}},
        RuleCase{K::EndDo, "ENDDO", 2, 1, "}", 1, 1, false, {}},
        RuleCase{K::Do, "DO 10 I = 1, N", 1, 0, "for ( I = 0; I < N; I++ )", 1, 1, true, {}},
        RuleCase{K::Do,
                 "DOUBLE PRECISION X",
                 0,
                 0,
                 // Only the leading DO is removed (was every "do" of the text).
                 "for ( UBLE PRECISION X = -1; UBLE PRECISION X < ; UBLE PRECISION X++ )",
                 0,
                 1,
                 true,
                 {}},
        // DO WHILE becomes "while", its DO dropped (was kept).
        RuleCase{K::DoWhile, "DO WHILE (I .LT. N)", 1, 3, "while (I < N)", 1, 3, true, {}},
        RuleCase{K::DoWhile, "DO 10, WHILE (IWHILE)", 1, 0, "while (IWHILE)", 1, 0, true, {}},
        RuleCase{K::Continue, "CONTINUE", 2, 1, "}", 1, 0, false, {}},
        RuleCase{K::Continue, "CONTINUE", 2, 0, "//CONTINUE", 2, 0, false, {}},
        RuleCase{K::Continue, "continue", 1, -1, "//continue", 1, -1, false, {}},
        RuleCase{K::Return, "RETURN", 1, 0, "return;", 1, 0, false, {}},
        // The statement's keyword changes in any letter case (was left as "Return").
        RuleCase{K::Return, "Return", 1, 0, "return;", 1, 0, false, {}},
        RuleCase{K::Call, "CALL FOO(A,B)", 1, 0, "FOO(A,B);", 1, 0, false, {}},
        RuleCase{K::Call, "CALL BAR", 1, 0, "BAR();", 1, 0, false, {}},
        // Only the leading CALL is removed (was every "call", leaving "RE(X);").
        RuleCase{K::Call, "CALL RECALL(X)", 1, 0, "RECALL(X);", 1, 0, false, {}},
        RuleCase{K::Goto, "GO TO 100", 1, 0, "goto cont100;", 1, 0, false, {}},
        RuleCase{K::Goto, "GOTO 5", 1, 0, "goto cont5;", 1, 0, false, {}},
        RuleCase{K::Goto, "GO  TO 5", 1, 0, "goto cont5;", 1, 0, false, {}},
        RuleCase{K::Goto, "GO TO (10,20), K", 1, 0, "goto cont(10,20), K;", 1, 0, false, {}},
        RuleCase{K::Other, "X = Y .AND. Z", 1, 0, "X = Y && Z;", 1, 0, false, {}},
        RuleCase{K::Other, "X = REAL(I)", 1, 0, "X = float(I);", 1, 0, false, {}},
        // Reserved words are escaped wherever they stand as whole words (was only between
        // blanks), and type names change only as whole words.
        RuleCase{K::Other, "Y = new + int", 1, 0, "Y = NEW + INT;", 1, 0, false, {}},
        RuleCase{K::Other, "X = REAL (I)", 1, 0, "X = float (I);", 1, 0, false, {}},
        RuleCase{K::Other, "REALPART = NBYTES", 1, 0, "REALPART = NBYTES;", 1, 0, false, {}}));

INSTANTIATE_TEST_SUITE_P(
    Declarations, RuleTest,
    ::testing::Values(
        RuleCase{
            K::PpInclude, "#INCLUDE 'COMMON.INC'", 0, 0, "#include 'COMMON.INC'", 0, 0, false, {}},
        RuleCase{K::BlockData, "BLOCK DATA INIT", 0, 0, "BLOCK DATA INIT", 0, 0, true, {}},
        RuleCase{K::Common, "COMMON A, B", 1, 0, "//COMMON A, B", 1, 0, false, {}},
        RuleCase{K::Common, "COMMON // A, B", 1, 0, "//COMMON // A, B", 1, 0, false, {}},
        RuleCase{K::Common, "COMMON /X/ A /Y/ B", 1, 0, "//COMMON /X/ A /Y/ B", 1, 0, false, {}},
        RuleCase{K::Common,
                 "COMMON /Q/ Z",
                 0,
                 0,
                 "//COMMON /Q/ Z",
                 0,
                 0,
                 false,
                 {"extern \"C\"", "{", "  extern struct Q", "  {", "  } q_;", "}"}}));

TEST(Rules, SubroutineWritesTheProgramHeaderBeforeItsLabel) {
    ConversionOptions options;
    options.ProgramHeader = Lines({"// ----", "//"});
    EXPECT_EQ(convertLines({std::string("   10 PROGRAM MAIN")}, options),
              Lines({"// ----", "//", "cont10:", "MAIN()", "{"}));
}

TEST(Rules, DoLoopsAndContinue) {
    ConversionOptions options;
    const Lines input = {std::string("      DO 10 I = 1, N"), std::string("      DO 10 J = 1, N"),
                         std::string("      X = 1"),          std::string("   10 CONTINUE"),
                         std::string("      DO K = 1, 3"),    std::string("      END DO"),
                         std::string("   20 CONTINUE")};
    EXPECT_EQ(
        convertLines(input, options),
        Lines({"for ( I = 0; I < N; I++ )", "{", "  for ( J = 0; J < N; J++ )", "  {", "    X = 1;",
               "cont10:", "  }", "  for ( K = 0; K < 3; K++ )", "  {", "  }", "cont20:", "}"}));
}

TEST(Rules, ElseIfWithOneBlankKeepsTheBranchStructure) {
    ConversionOptions options;
    const Lines input = {std::string("      IF (A .GT. B) THEN"),
                         std::string("      X = 1"),
                         std::string("      ELSE IF (A .LT. B) THEN"),
                         std::string("      X = 2"),
                         std::string("      ELSE"),
                         std::string("      X = 3"),
                         std::string("      END IF")};
    EXPECT_EQ(convertLines(input, options),
              Lines({"if ( A > B ) ", "{", "  X = 1;", "}", "else if ( A < B )", "{", "  X = 2;",
                     "}", "else", "{", "  X = 3;", "}"}));
}

TEST(Rules, OrdinaryDeclarationsBecomePendingEntries) {
    ConversionOptions options;
    const struct {
        const char* declaration;
        const char* entry;
    } cases[] = {
        {"INTEGER I, J", "int    I, J;"},
        {"REAL A(10)", "float  A[10];"},
        {"REAL*8 X", "double X;"},
        // Was «char*8 S;»: a CHARACTER length is the last bound now.
        {"CHARACTER*8 S", "char   S[8];"},
        {"DOUBLE PRECISION D(N, 2)", "double D[N, 2];"},
        {"INTEGER, INTENT(IN) :: N", "int,   INTENT[IN] N;"},
        {"LOGICAL new , x", "int    NEW , x;"},
        // Reserved words are escaped as whole words wherever they stand (was only between
        // blanks).
        {"LOGICAL new", "int    NEW;"},
        {"REAL*16 Q", "long   double Q;"},
    };
    for (const auto& c : cases) {
        PassState state(options);
        ListSink sink;
        PassOutput out(options, sink);
        state.sourceLines = {"      X = 1"};
        state.currentKind = K::Declaration;
        state.statementText = c.declaration;
        applyStatementRule(state);
        writeAnsweredLines(state, out);
        EXPECT_TRUE(state.writes.withheld);
        EXPECT_EQ(state.pendingDeclarations.toVector(), Lines({c.entry})) << c.declaration;
    }
}

// The words of a type are read with any white space between them and in any letter case, in
// declarations and unit headers, whatever the block mode (were «DOUBLE precision» with two
// blanks, «DOUBLE complex» in lower case).
TEST(Rules, TypeWordsWithAnySpacingAndLetterCase) {
    const struct {
        const char* type;
        const char* cType;
    } cases[] = {
        {"DOUBLE PRECISION", "double"},
        {"double  precision", "double"},
        {"DOUBLE\tPRECISION", "double"},
        {"Double Precision", "double"},
        {"doubleprecision", "double"},
        {"DOUBLE COMPLEX", "DOUBLE COMPLEX"},
        {"double complex", "DOUBLE COMPLEX"},
        {"Double \t Complex", "DOUBLE COMPLEX"},
        {"REAL * 8", "double"},
        {"real *8", "double"},
    };
    for (const int structured : {0, 1}) {
        ConversionOptions options;
        options.StructuredBlocks = structured;
        for (const auto& c : cases) {
            const std::string type = c.type;
            const std::string cType = c.cType;
            const Lines unit = convertLines(
                {"      SUBROUTINE S", "      " + type + " ddot, x", "      END"}, options);
            EXPECT_NE(std::find(unit.begin(), unit.end(), cType + " ddot, x;"), unit.end())
                << structured << " " << type;
            if (structured == 1) {
                const Lines function =
                    convertLines({"      " + type + " FUNCTION F(X)", "      END"}, options);
                ASSERT_FALSE(function.empty()) << type;
                EXPECT_EQ(function.front(), cType + " F( X )") << type;
            }
        }
    }
}

TEST(Rules, ParameterStatementsBecomeDefines) {
    ConversionOptions options;
    const std::string blanks(33, ' ');
    EXPECT_EQ(
        convertLines({std::string("      INTEGER N"), std::string("      PARAMETER (N = 10)")},
                     options),
        Lines({std::string("#define  N") + blanks + std::string("( 10 )"),
               "//PARAMETER ( N = 10 )"}));
    // Was «cont5:» and one «#define  M ( 10, M» made of the declaration: each assignment is a
    // define of its own now, and the declaration keeps its usual form (its label goes with it).
    EXPECT_EQ(convertLines(
                  {std::string("   5  integer m"), std::string("      PARAMETER (N = 10, M = 20)")},
                  options),
              Lines({std::string("#define  N") + blanks + std::string("( 10 )"),
                     std::string("#define  M") + blanks + std::string("( 20 )"),
                     "//PARAMETER ( N = 10, M = 20 )"}));
    // Was no define at all when a comment stood between them: the PARAMETER statement itself
    // makes the define, and the declaration of its name goes.
    EXPECT_EQ(convertLines({std::string("      SUBROUTINE S"), std::string("      INTEGER N"),
                            std::string("C"), std::string("      PARAMETER (N = 10)"),
                            std::string("      N = 1")},
                           options),
              Lines({"S()", "{", "/*", "**", "*/", std::string("#define  N") + blanks + "( 10 )",
                     "  //PARAMETER ( N = 10 )", "  N = 1;"}));
    // Was «#define  N ( » with an empty value: a PARAMETER that does not read defines nothing
    // and leaves the declaration as it was.
    EXPECT_EQ(
        convertLines({std::string("      INTEGER N"), std::string("      PARAMETER N")}, options),
        Lines({"//PARAMETER N", "", "int    N;", ""}));
}

TEST(Rules, CommonBlockCopiesMatchingPendingDeclarations) {
    ConversionOptions options;
    PassState state(options);
    ListSink sink;
    PassOutput out(options, sink);
    state.indentLevel = 1;
    state.currentKind = K::Common;
    state.statementText = std::string("COMMON /BLK/ A, N, Q");
    state.pendingDeclarations = PendingDeclarations({"float  A, B;", "int    N;"});
    applyStatementRule(state);
    writeAnsweredLines(state, out);
    EXPECT_EQ(sink.lines, Lines({"  extern \"C\"", "  {", "    extern struct BLK", "    {",
                                 "      float  A, B;", "      int    N;", "    } blk_;", "  }"}));
    EXPECT_EQ(state.indentLevel, 1);
    EXPECT_TRUE(state.writes.noWrap);
    EXPECT_EQ(state.pendingDeclarations.size(), 2u);
    std::string buffer;
    EXPECT_EQ(finishStatement(K::Common, state.statementText, state.constants,
                              indentation(options, 1), buffer),
              "  //COMMON /BLK/ A, N, Q");
}

TEST(Rules, CommonBlockEdgeCases) {
    ConversionOptions options;
    const auto directLines = [&](const char* statement, PendingDeclarations pending) {
        PassState state(options);
        ListSink sink;
        PassOutput out(options, sink);
        state.currentKind = K::Common;
        state.statementText = statement;
        state.pendingDeclarations = std::move(pending);
        applyStatementRule(state);
        writeAnsweredLines(state, out);
        return sink.lines;
    };
    // Was written twice, once for each member it declares: an entry is written once.
    EXPECT_EQ(directLines("COMMON /BLK/ A, B", {"float  A, B;"}),
              Lines({"extern \"C\"", "{", "  extern struct BLK", "  {", "    float  A, B;",
                     "  } blk_;", "}"}));
    // Was «float  AB;», found by text: members are found by declarator name.
    EXPECT_EQ(directLines("COMMON /BLK/ A", {"float  AB;", "float  A;"}),
              Lines({"extern \"C\"", "{", "  extern struct BLK", "  {", "    float  A;",
                     "  } blk_;", "}"}));
    // Was «extern struct  BLK » and «}  blk _;»: the block name is trimmed.
    EXPECT_EQ(directLines("COMMON / BLK / A", {}),
              Lines({"extern \"C\"", "{", "  extern struct BLK", "  {", "  } blk_;", "}"}));
    // Was «int    ,,;», found by the text of the list: a list of commas names no member.
    EXPECT_EQ(directLines("COMMON /stra\xdf\xe9/ ,,", {"int    ,,;"}),
              Lines({"extern \"C\"", "{", std::string("  extern struct STRA\xdf\xc9"), "  {",
                     std::string("  } stra\xdf\xe9_;"), "}"}));
    // Was left out: a member given with its dimensions is found by its name.
    EXPECT_EQ(directLines("COMMON /B/ A(10), N", {"float  A[10];", "int    N;"}),
              Lines({"extern \"C\"", "{", "  extern struct B", "  {", "    float  A[10];",
                     "    int    N;", "  } b_;", "}"}));
}

TEST(Rules, LongCommonCommentIsNotCut) {
    ConversionOptions options;
    const std::string statement = "      COMMON /B/ " + repeated("VAR, ", 30) + 'Z';
    const Lines output = convertLines({statement}, options);
    ASSERT_EQ(output.size(), 7u);
    EXPECT_EQ(output.back().substr(0, 17), "//COMMON /B/ VAR,");
}

TEST(Rules, BlockDataOpensABraceButNoDeclarationSection) {
    ConversionOptions options;
    EXPECT_EQ(convertLines({std::string("      BLOCK DATA INIT"), std::string("      REAL X"),
                            std::string("      COMMON /C/ X"), std::string("      END")},
                           options),
              Lines({"BLOCK DATA INIT", "{", "  extern \"C\"", "  {", "    extern struct C",
                     "    {", "      float  X;", "    } c_;", "  }", "  //COMMON /C/ X",
                     // Was after the closing brace: END writes what its unit left pending.
                     "", "float  X;", "", "}"}));
}

// Was a search by text through an index: members are found by declarator name, each entry
// that declares one written once, in list order, also after more entries were appended between
// two COMMON statements.
TEST(Rules, ManyPendingDeclarationsAreSearchedInListOrder) {
    ConversionOptions options;
    PassState state(options);
    ListSink sink;
    PassOutput out(options, sink);
    std::vector<std::string> entries;
    std::vector<std::vector<std::string>> declared;
    const auto add = [&](std::string type, std::vector<std::string> names) {
        std::string entry = type;
        for (std::size_t i = 0; i < names.size(); ++i)
            entry += (i ? ", " : "") + names[i] + (i % 2 ? "[N]" : "");
        entries.push_back(entry + ";");
        declared.push_back(std::move(names));
    };
    for (int i = 0; i < 300; ++i)
        add(i % 3 ? "int    " : "float  ",
            {"V" + std::to_string(i * 7 % 500), (i % 5 ? "W" : "X") + std::to_string(i)});
    const auto reference = [&](const std::vector<std::string>& members) {
        Lines lines;
        for (std::size_t e = 0; e < entries.size(); ++e) {
            bool holds = false;
            for (const std::string& name : declared[e]) {
                for (const std::string& member : members)
                    holds = holds || sameName(name, member);
            }
            if (holds)
                lines.push_back("    " + entries[e]);
        }
        return lines;
    };
    const std::vector<std::vector<std::string>> lists = {
        {"V1"}, {"v14", "W2"}, {"W299", "X5", "V"}, {"V499"}, {"Q"}, {"N"}, {"W1", "w1"}, {"7"}};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = state.pendingDeclarations.size(); i < entries.size(); ++i)
            state.pendingDeclarations.append(entries[i]);
        for (const std::vector<std::string>& members : lists) {
            sink.lines.clear();
            state.currentKind = K::Common;
            state.statementText = "COMMON /B/ ";
            for (const std::string& member : members)
                state.statementText += member + ",";
            applyStatementRule(state);
            writeAnsweredLines(state, out);
            ASSERT_GE(sink.lines.size(), 6u);
            const Lines body(sink.lines.begin() + 4, sink.lines.end() - 2);
            EXPECT_EQ(body, reference(members)) << state.statementText;
        }
        add("int    ", {"Q"});
        add("int    ", {"V1"});
        add("char   ", {"W2Z", "X5"});
    }
}

} // namespace
