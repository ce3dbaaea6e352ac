// SPDX-License-Identifier: MIT
// The structured block policy: what the classifier reads in its dialect, and the lines the pass
// writes for units, IF blocks, loops and what the source leaves open.
#include "convert/blockPolicy.h"
#include "convert/blockStack.h"
#include "coreSupport.h"
#include "source/textOps.h"
#include "syntax/classifyLine.h"

#include <gtest/gtest.h>

namespace {

using K = StatementKind;

// The mode on, every other setting at its default.
ConversionOptions structuredOptions() {
    // The dialect constant below and the pass tests both start from this function, so a changed
    // default in ConversionOptions reaches the classifier cases and the pass cases alike. The
    // constant calls it while the program's statics are being set up, so nothing on this path may
    // rely on a dynamically initialised static of another source file: the order between files is
    // not fixed.
    ConversionOptions options;
    options.StructuredBlocks = 1;
    return options;
}

// The line dialect that the structured block policy reads in.
const LineDialect structuredDialect = blockPolicyFor(structuredOptions()).dialect;

// One source line is classified twice, once in the structured dialect and once in the default one,
// so that a row shows what the mode changes. "INTEGER*4 FUNCTION I(X)" is a Function in the mode
// and a Declaration without it, while "REAL X" is a Declaration in both.
struct KindCase {
    // The line is given with its leading columns, because they decide the reading: the statement
    // label stands there, and a character in column six marks a continuation. Removing the blanks
    // in front of a statement would test something else.
    const char* line;
    K structured; // the kind in the mode
    K plain;      // the kind without it
    // Compared with the structured reading only; for the default dialect the kind alone is
    // checked. A trailing comment and the blanks before it are gone, so "X = 1 ! set" gives "X =
    // 1", while a "!" comment line keeps the blank after its mark: "! note" gives " note".
    const char* text;
};

// GoogleTest finds this overload through the namespace of KindCase, so it has to stay in the same
// one; otherwise a failing case is reported as raw bytes. The quotes make leading blanks and the
// end of the line visible.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

// The empty fixture carries no state. It ties the test body below to the separately instantiated
// groups of rows, so a new group needs just another instantiation with this class name.
class StructuredKindTest : public ::testing::TestWithParam<KindCase> {};

// The structured reading is checked first for kind and text, then lineShape has to agree with it
// about comments, and last the same line is read in the default dialect.
TEST_P(StructuredKindTest, KindAndTextInTheModeAndWithout) {
    const KindCase& c = GetParam();
    // One buffer is handed to all three calls. The text of the first result is compared before the
    // buffer is passed on again; keep that order, since a text that refers into the buffer could
    // change under a later call.
    std::string expansion;
    const LineClass structured = classifyLine(c.line, expansion, structuredDialect);
    // Kinds are compared by name, so that a failure prints two readable words and not two
    // enumerator values.
    EXPECT_STREQ(statementKindName(structured.kind), statementKindName(c.structured));
    EXPECT_EQ(structured.text, c.text);
    // This holds in both directions: a line expected to be a comment must have the Comment shape,
    // and no other line may have it. "X = 1 ! set" contains a "!" but is still a statement, and a
    // "!" inside quotes does not make a comment either.
    EXPECT_EQ(lineShape(c.line, expansion, structuredDialect) == LineShape::Comment,
              c.structured == K::Comment);
    // Leaving out the dialect argument selects the default reading, in which "!" opens no comment.
    // "! note" is therefore expected as Other here, although the structured reading above calls it
    // a Comment.
    EXPECT_STREQ(statementKindName(classifyLine(c.line, expansion).kind),
                 statementKindName(c.plain));
}

// Unit headers.
INSTANTIATE_TEST_SUITE_P(
    UnitHeaders, StructuredKindTest,
    ::testing::Values(
        KindCase{"      FUNCTION F(X)", K::Function, K::Other, "FUNCTION F(X)"},
        KindCase{"      function f(x)", K::Function, K::Other, "function f(x)"},
        KindCase{"      DOUBLE PRECISION FUNCTION F(X)", K::Function, K::Declaration,
                 "DOUBLE PRECISION FUNCTION F(X)"},
        KindCase{"      DOUBLEPRECISIONFUNCTION F(X)", K::Function, K::Declaration,
                 "DOUBLEPRECISIONFUNCTION F(X)"},
        KindCase{"      REAL             FUNCTION SDOT(N)", K::Function, K::Declaration,
                 "REAL             FUNCTION SDOT(N)"},
        KindCase{"      INTEGER*4 FUNCTION I(X)", K::Function, K::Declaration,
                 "INTEGER*4 FUNCTION I(X)"},
        KindCase{"      COMPLEX * 16 FUNCTION Z(X)", K::Function, K::Declaration,
                 "COMPLEX * 16 FUNCTION Z(X)"},
        KindCase{"      CHARACTER*(*) FUNCTION S(X)", K::Function, K::Declaration,
                 "CHARACTER*(*) FUNCTION S(X)"},
        KindCase{"      DOUBLE COMPLEX FUNCTION Z(X)", K::Function, K::Declaration,
                 "DOUBLE COMPLEX FUNCTION Z(X)"},
        KindCase{"      RECURSIVE PURE LOGICAL FUNCTION L(X)", K::Function, K::Other,
                 "RECURSIVE PURE LOGICAL FUNCTION L(X)"},
        KindCase{"      INTEGER ELEMENTAL FUNCTION I(X)", K::Function, K::Declaration,
                 "INTEGER ELEMENTAL FUNCTION I(X)"},
        KindCase{"      RECURSIVE SUBROUTINE S(A)", K::Subroutine, K::Other,
                 "RECURSIVE SUBROUTINE S(A)"},
        // Not headers: no white space or no letter after FUNCTION, a variable, an assignment.
        KindCase{"      FUNCTIONF(X)", K::Other, K::Other, "FUNCTIONF(X)"},
        KindCase{"      REAL FUNCTION(10)", K::Declaration, K::Declaration, "REAL FUNCTION(10)"},
        KindCase{"      INTEGER FUNCTION 1", K::Declaration, K::Declaration, "INTEGER FUNCTION 1"},
        KindCase{"      FUNCTION = 1", K::Other, K::Other, "FUNCTION = 1"},
        KindCase{"      RECURSIVEFUNCTION F(X)", K::Other, K::Other, "RECURSIVEFUNCTION F(X)"},
        KindCase{"      REAL X", K::Declaration, K::Declaration, "REAL X"}));

// "!" comment lines and trailing comments.
INSTANTIATE_TEST_SUITE_P(
    BangComments, StructuredKindTest,
    ::testing::Values(KindCase{"! note", K::Comment, K::Other, " note"},
                      KindCase{"         ! indented", K::Comment, K::Other, " indented"},
                      KindCase{"\t! after a tab", K::Comment, K::Other, " after a tab"},
                      KindCase{"      X = 1 ! set", K::Other, K::Other, "X = 1"},
                      KindCase{"      S = 'A!B' ! c", K::Other, K::Other, "S = 'A!B'"},
                      KindCase{"      S = \"A!B\"", K::Other, K::Other, "S = \"A!B\""},
                      KindCase{"   10 CONTINUE ! end", K::Continue, K::Continue, "CONTINUE"},
                      KindCase{"      IF (Y) THEN! why", K::If, K::If, "IF (Y) THEN"},
                      KindCase{"C     ! stays", K::Comment, K::Comment, "    ! stays"},
                      KindCase{"#define X !", K::PpDefine, K::PpDefine, "#define X !"}));

// Five blanks put the next character in column six. There a "!" is a continuation mark like any
// other character, so the search for comments must not claim it; otherwise the continued part of a
// statement would be lost as a comment.
TEST(StructuredKind, ColumnSixIsTheContinuationMark) {
    std::string expansion;
    LineClass line = classifyLine("     !X + 1", expansion, structuredDialect);
    EXPECT_EQ(line.kind, K::Other);
    EXPECT_TRUE(line.continuation);
    EXPECT_EQ(line.text, "X + 1");
    // The one "!" of this line was used up as the continuation mark, so no comment may be reported
    // as well.
    EXPECT_FALSE(line.trailingComment);
    // The second line has "&" in column six and a "!" further on, so both readings apply at once:
    // the line continues a statement and also carries a trailing comment. The buffer and the
    // result are reused, which is fine because the first result has been checked in full.
    line = classifyLine("     &B ! more", expansion, structuredDialect);
    EXPECT_EQ(line.kind, K::Other);
    EXPECT_TRUE(line.continuation);
    EXPECT_EQ(line.text, "B");
    // ASSERT and not EXPECT, because the next line reads the comment's value, which must not be
    // done when there is none.
    ASSERT_TRUE(line.trailingComment);
    // The comment starts directly after the "!" and keeps its blank, whereas the statement text
    // "B" has lost the blank in front of the "!".
    EXPECT_EQ(*line.trailingComment, " more");
}

// The one search for "!" hands the pass the trailing comment; an empty one still counts.
TEST(StructuredKind, TrailingCommentIsHandedBack) {
    std::string expansion;
    // The rows separate three outcomes: a comment with text, a comment that is present but empty
    // ("X = 1 !"), and none. None is expected where the "!" is inside quotes or on a preprocessor
    // line, where it stays part of the text.
    const struct {
        const char* line;
        const char* comment; // nullptr: none
    } cases[] = {{"      X = 1 ! set", " set"},
                 {"      X = 1 !", ""},
                 {"      S = 'A!B'", nullptr},
                 {"\tY = 2 !\tnote", "      note"},
                 {"#define X ! y", nullptr}};
    for (const auto& c : cases) {
        // The buffer is shared by all rows, so each result is checked before the next row is
        // classified.
        const LineClass line = classifyLine(c.line, expansion, structuredDialect);
        // A null pointer means that no comment may be reported, and it has to be handled before
        // the comparison below, which needs a real string. An empty string does not take this
        // branch: for "X = 1 !" the comment must exist and be empty.
        if (!c.comment) {
            EXPECT_FALSE(line.trailingComment) << c.line;
            continue;
        }
        // A missing comment ends the whole test here, so the rows after it are not checked; going
        // on would read a value that does not exist.
        ASSERT_TRUE(line.trailingComment) << c.line;
        // The text is compared after tabs have been expanded: in the row "\tY = 2 !\tnote" the tab
        // behind the "!" comes back as six blanks before "note".
        EXPECT_EQ(*line.trailingComment, c.comment) << c.line;
        // The same line in the default dialect must report no comment, even though it holds a "!"
        // that the mode accepts. This keeps the comment search tied to the dialect.
        EXPECT_FALSE(classifyLine(c.line, expansion).trailingComment) << c.line;
    }
}

// A case for the whole pass: source lines in, finished output lines out. Unlike KindCase it covers
// what depends on several lines together, such as block nesting, shared loop labels, pending
// declarations and blocks left open.
struct PassCase {
    // Used for failure messages only. The instantiations pass no name generator, so GoogleTest
    // numbers the tests, and the names here are free to contain blanks, which a generated test
    // name could not.
    const char* name;
    std::vector<std::string> input;
    // The lines are compared exactly, with indentation, empty lines and trailing blanks. The blank
    // at the end of "if ( X ) " and the empty lines around a group of declarations are part of the
    // expectation.
    std::vector<std::string> output;
};

// Prints the short name in place of the two line lists, which would make the parameter hard to
// read in a report.
void PrintTo(const PassCase& c, std::ostream* os) {
    *os << c.name;
}

// Shared by the groups below, from the whole example to the loops. Like the fixture above it holds
// no state, so the cases do not depend on their order.
class StructuredPassTest : public ::testing::TestWithParam<PassCase> {};

// Runs one input through the complete conversion with the mode on. In the first group, two DO
// loops end at label 10: the output has one "cont10:", the assignment, then two closing braces.
// The END IF left over after that has no IF to close and becomes "//END IF".
TEST_P(StructuredPassTest, WritesTheseLines) {
    ConversionOptions options = structuredOptions();
    const PassCase& c = GetParam();
    // Whole lists are compared, so a missing or extra brace fails as much as a wrong text. Inputs
    // may stop with blocks still open: a lone "IF (A .GT. B) then" must give the opening brace and
    // also the closing one that the end of the input adds.
    EXPECT_EQ(convertLines(c.input, options), c.output);
}

// The example of the issue, a whole file with the defaults.
INSTANTIATE_TEST_SUITE_P(Example, StructuredPassTest,
                         ::testing::Values(PassCase{
                             "issue",
                             {"      DOUBLE PRECISION FUNCTION F(X)", "      DO 10 I = 1, N",
                              "         DO 10 J = 1, N", "   10 A(I,J) = 0",
                              "      IF (N .LE. 0) RETURN", "      IF (Y) THEN ! why",
                              "      END IF", "      END IF", "      END"},
                             {"double F( X )", "{", "  for ( I = 0; I < N; I++ )", "  {",
                              "    for ( J = 0; J < N; J++ )", "    {", "cont10:",
                              "      A( I, J ) = 0;", "    }", "  }", "  if ( N <= 0 ) return F;",
                              "  // why", "  if ( Y ) ", "  {", "  }", "  //END IF", "}"}}));

// Trailing comments come before their statement, one line each, in line order.
INSTANTIATE_TEST_SUITE_P(
    TrailingComments, StructuredPassTest,
    ::testing::Values(PassCase{"continued",
                               {"      SUBROUTINE S", "      X = A + ! first  ",
                                "     &    B ! second", "      END"},
                               {"S()", "{", "  // first", "  // second", "  X = A + B;", "}"}},
                      PassCase{"declaration",
                               {"      SUBROUTINE S", "      INTEGER I ! counter", "      I = 1",
                                "      END"},
                               {"S()", "{", "  // counter", "", "int    I;", "", "  I = 1;", "}"}},
                      PassCase{"comment line",
                               {"      SUBROUTINE S", "! a note", "      END"},
                               {"S()", "{", "/*", "** a note", "*/", "}"}},
                      PassCase{"comment line between continuations",
                               {"      X = A +", "! inside", "     &    B"},
                               {"X = A + B;", "/*", "** inside", "*/"}}));

// Points 3 and 4: units and END.
INSTANTIATE_TEST_SUITE_P(
    Units, StructuredPassTest,
    ::testing::Values(
        PassCase{
            "typed function",
            {"      INTEGER FUNCTION IMAX(N, X)", "      IMAX = N", "      RETURN", "      END"},
            {"int IMAX( N, X )", "{", "  IMAX = N;", "  return IMAX;", "}"}},
        PassCase{"function without type or arguments",
                 {"      FUNCTION F", "      F = 1", "      END"},
                 {"F()", "{", "  F = 1;", "}"}},
        PassCase{"type the table does not hold",
                 {"      COMPLEX*16 FUNCTION ZF(X)", "      END"},
                 {"COMPLEX*16 ZF( X )", "{", "}"}},
        PassCase{"length with blanks",
                 {"      REAL * 8 FUNCTION D(X)", "      END"},
                 {"double D( X )", "{", "}"}},
        PassCase{"reserved word in the name escaped once",
                 {"      REAL FUNCTION G(A, int )", "      END"},
                 {"float G( A, INT )", "{", "}"}},
        PassCase{"prefixed subroutine",
                 {"      RECURSIVE SUBROUTINE S(A)", "      RETURN", "      END"},
                 {"S( A )", "{", "  return;", "}"}},
        PassCase{"header over two lines",
                 {"      recursive", "     *subroutine s(a)", "      end"},
                 {"s( a )", "{", "}"}},
        PassCase{"function header over two lines",
                 {"      DOUBLE PRECISION", "     $   FUNCTION F(X)", "      F = X", "      END"},
                 {"double F( X )", "{", "  F = X;", "}"}},
        PassCase{"late declarations stay in their unit",
                 {"      SUBROUTINE A", "      X = 1", "      REAL Y", "      END",
                  "      SUBROUTINE B", "      END"},
                 {"A()", "{", "  X = 1;", "", "float  Y;", "", "}", "B()", "{", "}"}},
        PassCase{"END closes the blocks of its unit",
                 {"      SUBROUTINE S", "      IF (X) THEN", "      DO I = 1, N", "      END"},
                 {"S()", "{", "  if ( X ) ", "  {", "    for ( I = 0; I < N; I++ )", "    {",
                  "    }", "  }", "}"}},
        PassCase{"a new unit closes what is open",
                 {"      SUBROUTINE A", "      IF (X) THEN", "      FUNCTION B(Y)", "      END"},
                 {"A()", "{", "  if ( X ) ", "  {", "  }", "}", "B( Y )", "{", "}"}},
        PassCase{"END without a unit",
                 {"      IF (X) THEN", "      END"},
                 {"if ( X ) ", "{", "}", "//END"}},
        PassCase{"the end of the file closes what is open",
                 {"      PROGRAM P", "      DO 10 I = 1, N"},
                 {"P()", "{", "  for ( I = 0; I < N; I++ )", "  {", "  }", "}"}},
        PassCase{"block data keeps its declarations inside",
                 {"      BLOCK DATA INIT", "      INTEGER N", "      END"},
                 {"BLOCK DATA INIT", "{", "", "int    N;", "", "}"}}));

// IF.
INSTANTIATE_TEST_SUITE_P(
    If, StructuredPassTest,
    ::testing::Values(
        PassCase{"block IF with THEN in any case and spacing",
                 {"      IF (A .GT. B) then"},
                 {"if ( A > B ) ", "{", "}"}},
        PassCase{"only the final THEN goes",
                 {"      IF (ATHEN .EQ. 1) THEN"},
                 {"if ( ATHEN == 1 ) ", "{", "}"}},
        PassCase{"not a block IF", {"      IF (X) ATHENA = 1"}, {"if ( X ) ATHENA = 1;"}},
        PassCase{"quoted parenthesis in the condition",
                 {"      IF (S .EQ. ')') THEN"},
                 // No spacing inside constants (was "\" )\"").
                 {"if ( S == \")\" ) ", "{", "}"}},
        PassCase{"CALL",
                 {"      IF (N .LT. 0) CALL XERBLA('X', 1)"},
                 {"if ( N < 0 ) XERBLA( \"X\", 1 );"}},
        PassCase{"GO TO", {"      IF (N .EQ. 0) GO TO 20"}, {"if ( N == 0 ) goto cont20;"}},
        PassCase{
            "RETURN outside a function", {"      IF (N .EQ. 0) RETURN"}, {"if ( N == 0 ) return;"}},
        PassCase{"operators in the statement, no type rewriting",
                 {"      IF (L) M = .NOT. L .AND. REAL(K) .GT. 0"},
                 {"if ( L ) M = ! L && REAL( K ) > 0;"}},
        PassCase{"escaped as a whole line",
                 {"      IF (X .EQ. 1) Y = new + 1"},
                 {"if ( X == 1 ) Y = NEW + 1;"}},
        PassCase{"other kinds stay as written",
                 {"      IF (X) WRITE(*,*) 'A'"},
                 {"if ( X ) WRITE( *, * ) \"A\""}},
        PassCase{"arithmetic IF", {"      IF (X) 10, 20, 30"}, {"if ( X ) 10, 20, 30"}}));

// ELSE IF, ELSE, END IF close only an IF.
INSTANTIATE_TEST_SUITE_P(
    ElseAndEndIf, StructuredPassTest,
    ::testing::Values(PassCase{"branches",
                               {"      IF (A) THEN", "      ELSE IF (B .EQ. ATHEN) THEN",
                                "      ELSE", "      ENDIF"},
                               {"if ( A ) ", "{", "}", "else if ( B == ATHEN )", "{", "}", "else",
                                "{", "}"}},
                      PassCase{"ELSEIF",
                               {"      IF (A) THEN", "      ELSEIF(B)THEN", "      END IF"},
                               {"if ( A ) ", "{", "}", "else if( B )", "{", "}"}},
                      PassCase{"no IF open",
                               {"      ELSE", "      ELSE IF (B) THEN", "      END IF"},
                               {"//ELSE", "//ELSE IF ( B ) THEN", "//END IF"}},
                      PassCase{"a DO is innermost",
                               {"      IF (A) THEN", "      DO I = 1, N", "      END IF",
                                "      END DO", "      END IF"},
                               {"if ( A ) ", "{", "  for ( I = 0; I < N; I++ )", "  {",
                                "    //END IF", "  }", "}"}}));

// Points 7 and 8: DO, DO WHILE, END DO, CONTINUE and terminal statements.
INSTANTIATE_TEST_SUITE_P(
    Loops, StructuredPassTest,
    ::testing::Values(
        PassCase{"comma after the label",
                 {"      DO 10, I = 1, N", "   10 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "}"}},
        // The header is translated as without the mode; only the label matters here. The label
        // is taken from the head (was kept in the variable as "10I").
        PassCase{"no blanks",
                 {"      DO10I=1,N", "   10 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "}"}},
        PassCase{"leading zeros",
                 {"      DO 010 I = 1, N", "   10 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "}"}},
        PassCase{"two loops on one CONTINUE",
                 {"      DO 10 I = 1, N", "      DO 10 J = 1, N", "   10 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "  for ( J = 0; J < N; J++ )", "  {",
                  "cont10:", "  }", "}"}},
        PassCase{"CONTINUE as a jump target",
                 {"      DO 20 I = 1, N", "   10 CONTINUE", "   20 CONTINUE"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "  //CONTINUE", "cont20:", "}"}},
        PassCase{"terminal IF statement",
                 {"      DO 10 I = 1, N", "   10 IF (A(I) .GT. 0) N = I"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont10:", "  if ( A( I ) > 0 ) N = I;", "}"}},
        PassCase{"labelled statement of another label",
                 {"      DO 10 I = 1, N", "   20 X = 1"},
                 {"for ( I = 0; I < N; I++ )", "{", "cont20:", "  X = 1;", "}"}},
        PassCase{
            "END DO",
            {"      DO I = 1, N", "      DO WHILE (X .LT. 1)", "      END DO", "      END DO",
             "      END DO"},
            // DO WHILE loses its DO (was "DO while").
            {"for ( I = 0; I < N; I++ )", "{", "  while ( X < 1 )", "  {", "  }", "}", "//END DO"}},
        PassCase{"END DO does not close an IF",
                 {"      IF (A) THEN", "      END DO", "      END IF"},
                 {"if ( A ) ", "{", "  //END DO", "}"}}));

// Only a THEN right after the condition opens a block, in both modes (was a brace and "AA"
// without StructuredBlocks).
TEST(StructuredSetting, ZeroReadsTheIfAlike) {
    // StructuredBlocks is left at its default here, in contrast to the cases above, which switch
    // it on.
    ConversionOptions options;
    // ATHENA begins with other letters than THEN, so the IF stays on one line and opens no brace.
    // Two differences from the mode show: the assignment gets no semicolon, where the mode writes
    // "if ( X ) ATHENA = 1;", and END writes "}" with no unit open, where the mode writes "//END".
    EXPECT_EQ(convertLines({"      IF (X) ATHENA = 1", "      END"}, options),
              std::vector<std::string>({"if ( X ) ATHENA = 1", "}"}));
}

// Label comparison decides where a loop ends: "DO 010 I = 1, N" has to be closed by the statement
// labelled 10. Labels made of digits compare by value, others as text.
TEST(StructuredLabels, EqualByValueWhenAllDigits) {
    EXPECT_TRUE(labelsEqual("010", "10"));
    // Zeros alone still have the value 0, so their number must not matter, even though ignoring
    // leading zeros leaves no digit to compare.
    EXPECT_TRUE(labelsEqual("0", "000"));
    // A common beginning is not enough: the zero at the end of "100" counts, unlike a leading one.
    EXPECT_FALSE(labelsEqual("10", "100"));
    // The first label ends in the letter O, so it is not all digits and is compared as written.
    EXPECT_FALSE(labelsEqual("1O", "10"));
    EXPECT_TRUE(labelsEqual("L1", "L1"));
    // The value is too large for a 64-bit integer, yet the leading zero must still be ignored. A
    // comparison that converts to a built-in integer has to deal with overflow, and one that falls
    // back to plain text would fail here.
    EXPECT_TRUE(labelsEqual("99999999999999999999", "099999999999999999999"));
}

} // namespace
