// The statement rules: text, direct lines, level and open DO count for each kind.
#include "engine/conversionPass.h"
#include "engine/statementRules.h"
#include "testSupport.h"

#include <gtest/gtest.h>

namespace {

using K = StatementKind;

// The first four fields go into the pass state; the others are what the rule must leave behind.
// brace is the request to open a brace after the statement, which the rule neither writes nor
// counts in the level: a DO at level 1 still expects level 1. direct holds the lines the rule
// sends to the output itself.
struct RuleCase {
    K kind;
    const char* text;
    int level;
    int doCount;
    const char* expectedText;
    int expectedLevel;
    int expectedDoCount;
    bool brace;
    QStringList direct;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. A failing case is then shown by its kind and text.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << statementKindName(c.kind) << ' ' << c.text;
}

class RuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleTest, TextLevelCountsAndDirectLines) {
    SettingsGuard guard;
    const RuleCase& c = GetParam();
    PassState state;
    ListSink sink;
    state.output = &sink;
    state.currentKind = c.kind;
    state.statementText = QString::fromLatin1(c.text);
    // The label and the two flags below are given recognizable values before the call, so that the
    // checks at the end notice a rule that clears them.
    state.statementLabel = QStringLiteral("7");
    state.indentLevel = c.level;
    state.openDoCount = c.doCount;
    state.commentBlockOpen = true;
    state.declarationSection = true;
    applyStatementRule(state);
    EXPECT_EQ(state.statementText, QString::fromLatin1(c.expectedText));
    EXPECT_EQ(state.indentLevel, c.expectedLevel);
    EXPECT_EQ(state.openDoCount, c.expectedDoCount);
    EXPECT_EQ(state.openBraceAfter, c.brace);
    EXPECT_EQ(sink.lines, c.direct);
    // No kind listed in the two suites holds its statement back; ordinary declarations do, and
    // have their own test below.
    EXPECT_FALSE(state.withheld);
    // The rule contract: these belong to the pass.
    EXPECT_EQ(state.currentKind, c.kind);
    EXPECT_EQ(state.statementLabel, QStringLiteral("7"));
    EXPECT_TRUE(state.commentBlockOpen);
    EXPECT_TRUE(state.declarationSection);
}

// Levels and counts move separately. END, END IF and END DO lower the level by one without a floor
// (END at 0 gives -1), and END DO leaves the DO count alone. ELSE and ELSE IF lower the level
// first and send the closing brace directly at the new level: from level 2 it is "  }". CONTINUE
// becomes a brace and takes one off the count only when the count is above zero; otherwise it is
// commented out. It leaves the level as it was.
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
        RuleCase{K::If, "IF (DIFF .GT. 0) THEN", 0, 0, "if (DifF > 0) ", 0, 0, true, {}},
        RuleCase{K::If, "IF (X) ATHENA = 1", 0, 0, "if (X) AA = 1", 0, 0, true, {}},
        RuleCase{K::If, "if (x) then", 0, 0, "if (x) ", 0, 0, true, {}},
        RuleCase{K::ElseIf, "ELSEIF (A .LT. B) THEN", 2, 1, "else if (A < B)", 1, 1, true, {"  }"}},
        RuleCase{
            K::ElseIf, "ELSE IF (A .GT. B) THEN", 2, 0, "else if (A > B)", 1, 0, true, {"  }"}},
        RuleCase{K::ElseIf, "else if (a) then", 1, 0, "else if (a)", 0, 0, true, {"}"}},
        RuleCase{K::Else, "ELSE", 2, 0, "else", 1, 0, true, {"  }"}},
        RuleCase{K::Else, "Else", 1, 0, "Else", 0, 0, true, {"}"}},
        RuleCase{K::EndIf, "END IF", 2, 1, "}", 1, 1, false, {}},
        RuleCase{K::EndDo, "ENDDO", 2, 1, "}", 1, 1, false, {}},
        RuleCase{K::Do, "DO 10 I = 1, N", 1, 0, "for ( I = 0; I < N; I++ )", 1, 1, true, {}},
        RuleCase{K::Do,
                 "DOUBLE PRECISION X",
                 0,
                 0,
                 "for ( PRECISION X = -1; PRECISION X < ; PRECISION X++ )",
                 0,
                 1,
                 true,
                 {}},
        RuleCase{K::DoWhile, "DO WHILE (I .LT. N)", 1, 3, "DO while (I < N)", 1, 3, true, {}},
        RuleCase{K::Continue, "CONTINUE", 2, 1, "}", 1, 0, false, {}},
        RuleCase{K::Continue, "CONTINUE", 2, 0, "//CONTINUE", 2, 0, false, {}},
        RuleCase{K::Continue, "continue", 1, -1, "//continue", 1, -1, false, {}},
        RuleCase{K::Return, "RETURN", 1, 0, "return;", 1, 0, false, {}},
        RuleCase{K::Return, "Return", 1, 0, "Return;", 1, 0, false, {}},
        RuleCase{K::Call, "CALL FOO(A,B)", 1, 0, "FOO(A,B);", 1, 0, false, {}},
        RuleCase{K::Call, "CALL BAR", 1, 0, "BAR();", 1, 0, false, {}},
        RuleCase{K::Call, "CALL RECALL(X)", 1, 0, "RE(X);", 1, 0, false, {}},
        RuleCase{K::Goto, "GO TO 100", 1, 0, "goto cont100;", 1, 0, false, {}},
        RuleCase{K::Goto, "GOTO 5", 1, 0, "goto cont5;", 1, 0, false, {}},
        RuleCase{K::Goto, "GO TO (10,20), K", 1, 0, "goto cont(10,20), K;", 1, 0, false, {}},
        RuleCase{K::Other, "X = Y .AND. Z", 1, 0, "X = Y && Z;", 1, 0, false, {}},
        RuleCase{K::Other, "X = REAL(I)", 1, 0, "X = float(I);", 1, 0, false, {}},
        RuleCase{K::Other, "Y = new + int", 1, 0, "Y = NEW + int;", 1, 0, false, {}}));

// Only a COMMON with exactly one named block writes a struct: blank common and the statement with
// both /X/ and /Y/ are just commented out. The struct tag is in upper case and the variable in
// lower case with an underscore; without pending declarations the struct has no members.
INSTANTIATE_TEST_SUITE_P(
    Declarations, RuleTest,
    ::testing::Values(
        RuleCase{
            K::PpInclude, "#INCLUDE 'COMMON.INC'", 0, 0, "#include 'COMMON.INC'", 0, 0, false, {}},
        RuleCase{K::Block, "BLOCK DATA INIT", 0, 0, "BLOCK DATA INIT", 0, 0, true, {}},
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
    SettingsGuard guard;
    conversionSettings.ProgramHeader = QStringList({"// ----", "//"});
    // The header lines come out ahead of the label, the label ahead of the statement, and the
    // requested brace last.
    EXPECT_EQ(convertLines({QStringLiteral("   10 PROGRAM MAIN")}),
              QStringList({"// ----", "//", "cont10:", "MAIN()", "{"}));
}

TEST(Rules, DoLoopsAndContinue) {
    SettingsGuard guard;
    const QStringList input = {
        QStringLiteral("      DO 10 I = 1, N"), QStringLiteral("      DO 10 J = 1, N"),
        QStringLiteral("      X = 1"),          QStringLiteral("   10 CONTINUE"),
        QStringLiteral("      DO K = 1, 3"),    QStringLiteral("      END DO"),
        QStringLiteral("   20 CONTINUE")};
    EXPECT_EQ(convertLines(input),
              QStringList({"for ( I = 0; I < N; I++ )", "{", "  for ( J = 0; J < N; J++ )", "  {",
                           "    X = 1;", "cont10:", "  }", "  for ( K = 0; K < 3; K++ )", "  {",
                           "  }", "cont20:", "}"}));
}

TEST(Rules, ElseIfWithOneBlankKeepsTheBranchStructure) {
    SettingsGuard guard;
    const QStringList input = {QStringLiteral("      IF (A .GT. B) THEN"),
                               QStringLiteral("      X = 1"),
                               QStringLiteral("      ELSE IF (A .LT. B) THEN"),
                               QStringLiteral("      X = 2"),
                               QStringLiteral("      ELSE"),
                               QStringLiteral("      X = 3"),
                               QStringLiteral("      END IF")};
    // The blanks inside the parentheses are added after the rule has run: the RuleTest rows expect
    // "if (A == B) " without them. The blank that stood before THEN survives after IF but not
    // after ELSE IF.
    EXPECT_EQ(convertLines(input),
              QStringList({"if ( A > B ) ", "{", "  X = 1;", "}", "else if ( A < B )", "{",
                           "  X = 2;", "}", "else", "{", "  X = 3;", "}"}));
}

// The first word of the converted type is padded to seven characters, so "int" gets four blanks
// and "long" three, with "double" following as ordinary text. Parentheses turn into brackets and
// "::" is dropped. "new" is put in upper case only with a blank on each side, which is why
// "LOGICAL new" keeps it.
TEST(Rules, OrdinaryDeclarationsBecomePendingEntries) {
    SettingsGuard guard;
    const struct {
        const char* declaration;
        const char* entry;
    } cases[] = {
        {"INTEGER I, J", "int    I, J;"},
        {"REAL A(10)", "float  A[10];"},
        {"REAL*8 X", "double X;"},
        {"CHARACTER*8 S", "char*8 S;"},
        {"DOUBLE PRECISION D(N, 2)", "double D[N, 2];"},
        {"INTEGER, INTENT(IN) :: N", "int,   INTENT[IN] N;"},
        {"LOGICAL new , x", "int    NEW , x;"},
        {"LOGICAL new", "int    new;"},
        {"REAL*16 Q", "long   double Q;"},
    };
    for (const auto& c : cases) {
        PassState state;
        ListSink sink;
        state.output = &sink;
        // The rule looks at the next source line; one that is not a PARAMETER statement makes the
        // declaration a pending entry instead of a #define.
        state.sourceLines = {u"      X = 1"};
        state.currentKind = K::Declaration;
        state.statementText = QString::fromLatin1(c.declaration);
        applyStatementRule(state);
        // Withheld means that the statement is not written at its own place; its text lives on in
        // pendingDeclarations until the pass writes it.
        EXPECT_TRUE(state.withheld);
        EXPECT_EQ(state.pendingDeclarations, QStringList({QString::fromLatin1(c.entry)}))
            << c.declaration;
    }
}

TEST(Rules, DeclarationFollowedByParameterBecomesADefine) {
    SettingsGuard guard;
    const QString blanks(33, u' ');
    EXPECT_EQ(convertLines(
                  {QStringLiteral("      INTEGER N"), QStringLiteral("      PARAMETER (N = 10)")}),
              QStringList({QStringLiteral("#define  N") + blanks + QStringLiteral("( 10 )"),
                           "//PARAMETER ( N = 10 )"}));
    // The name in the #define comes from the declaration, in upper case, so "m" gives M. The label
    // of the declaration is still written, ahead of the #define.
    EXPECT_EQ(
        convertLines({QStringLiteral("   5  integer m"),
                      QStringLiteral("      PARAMETER (N = 10, M = 20)")}),
        QStringList({"cont5:", QStringLiteral("#define  M") + blanks + QStringLiteral("( 10, M "),
                     "//PARAMETER ( N = 10, M = 20 )"}));
    // Only the very next line counts: a comment between them makes an ordinary declaration.
    EXPECT_EQ(convertLines({QStringLiteral("      SUBROUTINE S"), QStringLiteral("      INTEGER N"),
                            QStringLiteral("C"), QStringLiteral("      PARAMETER (N = 10)"),
                            QStringLiteral("      N = 1")}),
              QStringList({"S()", "{", "/*", "**", "*/", "  //PARAMETER ( N = 10 )", "",
                           "int    N;", "", "  N = 1;"}));
    // Without an equals sign there is no value to take, and the #define ends after "( ".
    EXPECT_EQ(
        convertLines({QStringLiteral("      INTEGER N"), QStringLiteral("      PARAMETER N")}),
        QStringList(
            {QStringLiteral("#define  N") + blanks + QStringLiteral("( "), "//PARAMETER N"}));
}

// A pending entry is copied whole when the block names one of its variables, so B comes along with
// A. Q has no declaration and adds no member.
TEST(Rules, CommonBlockCopiesMatchingPendingDeclarations) {
    SettingsGuard guard;
    PassState state;
    ListSink sink;
    state.output = &sink;
    state.indentLevel = 1;
    state.currentKind = K::Common;
    state.statementText = QStringLiteral("COMMON /BLK/ A, N, Q");
    state.pendingDeclarations = QStringList({"float  A, B;", "int    N;"});
    applyStatementRule(state);
    EXPECT_EQ(sink.lines,
              QStringList({"  extern \"C\"", "  {", "    extern struct BLK", "    {",
                           "      float  A, B;", "      int    N;", "    } blk_;", "  }"}));
    // The struct is written up to two levels deeper, so the rule has to restore the level for the
    // statements that follow. The pending entries are copied, not moved: both must remain for the
    // declaration section.
    EXPECT_EQ(state.indentLevel, 1);
    // The statement ends up behind "//", and the rest of a cut line would no longer be part of
    // that comment.
    EXPECT_TRUE(state.noWrap);
    EXPECT_EQ(state.pendingDeclarations.size(), 2);
    EXPECT_EQ(finishStatement(K::Common, state.statementText, 1),
              QStringLiteral("  //COMMON /BLK/ A, N, Q"));
}

TEST(Rules, CommonBlockEdgeCases) {
    SettingsGuard guard;
    // Each call starts from a fresh state, so no entry or level carries over between the cases,
    // and the lines are returned by value because the sink dies with the call.
    const auto directLines = [](const char* statement, QStringList pending) {
        PassState state;
        ListSink sink;
        state.output = &sink;
        state.currentKind = K::Common;
        state.statementText = QString::fromLatin1(statement);
        state.pendingDeclarations = pending;
        applyStatementRule(state);
        return sink.lines;
    };
    // The list is walked by block name, not by entry: A and B both match the same entry, which is
    // therefore copied twice.
    EXPECT_EQ(directLines("COMMON /BLK/ A, B", {"float  A, B;"}),
              QStringList({"extern \"C\"", "{", "  extern struct BLK", "  {", "    float  A, B;",
                           "    float  A, B;", "  } blk_;", "}"}));
    // Names are looked up as plain text and the first hit ends the search, so A finds "float  AB;"
    // and never gets to "float  A;".
    EXPECT_EQ(directLines("COMMON /BLK/ A", {"float  AB;", "float  A;"}),
              QStringList({"extern \"C\"", "{", "  extern struct BLK", "  {", "    float  AB;",
                           "  } blk_;", "}"}));
    // Blanks inside the slashes belong to the block name and reappear in both the tag and the
    // variable.
    EXPECT_EQ(
        directLines("COMMON / BLK / A", {}),
        QStringList({"extern \"C\"", "{", "  extern struct  BLK ", "  {", "  }  blk _;", "}"}));
    // Upper case is made character by character: \xe9 becomes \xc9, but \xdf stays a single
    // character, where QString::toUpper would write "SS".
    EXPECT_EQ(
        directLines("COMMON /stra\xdf\xe9/ ,,", {"int    ,,;"}),
        QStringList({"extern \"C\"", "{", QString::fromLatin1("  extern struct STRA\xdf\xc9"),
                     "  {", "    int    ,,;", QString::fromLatin1("  } stra\xdf\xe9_;"), "}"}));
}

TEST(Rules, LongCommonCommentIsNotCut) {
    SettingsGuard guard;
    const QString statement =
        QStringLiteral("      COMMON /B/ ") + QStringLiteral("VAR, ").repeated(30) + u'Z';
    const QStringList output = convertLines({statement});
    // Six lines for the empty struct and one for the comment; a cut in the comment, which is over
    // 150 characters long, would raise the count. The assertion also guards the call of last() on
    // an empty list.
    ASSERT_EQ(output.size(), 7);
    EXPECT_TRUE(output.last().startsWith(QStringLiteral("//COMMON /B/ VAR,")));
}

TEST(Rules, BlockDataOpensABraceButNoDeclarationSection) {
    SettingsGuard guard;
    // With no declaration section open, "float  X;" stays pending until the end and is written
    // after the closing brace, between blank lines. The COMMON before it has already copied the
    // entry into its struct, so X shows up in both places.
    EXPECT_EQ(convertLines({QStringLiteral("      BLOCK DATA INIT"), QStringLiteral("      REAL X"),
                            QStringLiteral("      COMMON /C/ X"), QStringLiteral("      END")}),
              QStringList({"BLOCK DATA INIT", "{", "  extern \"C\"", "  {", "    extern struct C",
                           "    {", "      float  X;", "    } c_;", "  }", "  //COMMON /C/ X", "}",
                           "", "float  X;", ""}));
}

} // namespace
