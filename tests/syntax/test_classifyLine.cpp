// SPDX-License-Identifier: MIT
// The line classifier: fields, kinds and the invariants that hold for any line.
#include "source/textOps.h"
#include "syntax/classifyLine.h"

#include <gtest/gtest.h>

namespace {

using K = StatementKind;

// One row of the tables below: a source line and all that classifyLine must report for it. The two
// expected strings are compared by content with the fields of LineClass.
struct ClassifyCase {
    // Columns 1 to 5 hold the label, column 6 the continuation mark, and the statement starts in
    // column 7. In "   100X = 1" the label field is "   10", the second 0 falls in column 6 and
    // marks nothing, and the text is "X = 1". A tab counts as six blanks, so "\t1X = 2" has its 1
    // in column 7, as text and not as a mark.
    const char* line;
    // The form of an assignment wins over a leading keyword. "IF (X) = 1" is Other because the
    // equals sign directly follows the closing parenthesis, while "IF (A == B) X = 1" stays If. An
    // equals sign inside parentheses does not count, so "OPEN (UNIT=1)" is Open. For DO, a comma
    // outside parentheses decides: "DO 10 I = 1, N" is a loop, "DO 10 I = 1" an assignment.
    K kind;
    // A statement keeps its letter case, its inner spacing and whatever stands far to the right,
    // such as the trailing 00010 in one row. A directive keeps the whole line from the # on. A
    // comment loses column 1 and one blank after it: "c\tNOTE" expands to six blanks before NOTE,
    // of which five remain.
    const char* text;
    // Given without its surrounding blanks, and empty for comments, directives and blank lines. It
    // need not be a number: a "!" in column 1 ends up here and the line is still read as a
    // statement.
    const char* label;
    // Set by a column 6 that is neither blank nor 0, or by & in column 1 even when column 6 holds
    // 0. A line of three blanks also counts, though an empty one and one of seven blanks are
    // Blank. A continuation line may still carry a label, as "20   +B" does.
    bool continuation;
};

// GoogleTest finds this overload through the namespace of the argument type, so it must stay
// beside ClassifyCase. Failures then show the source line and not the raw bytes of the struct.
void PrintTo(const ClassifyCase& c, std::ostream* os) {
    *os << '"' << c.line << '"';
}

// Each row of the suites instantiated below runs as a test of its own through this fixture, so one
// failing line does not hide the others.
class ClassifyLineTest : public ::testing::TestWithParam<ClassifyCase> {};

TEST_P(ClassifyLineTest, FieldsAndKind) {
    const ClassifyCase& c = GetParam();
    // The buffer starts with leftover text to show that its earlier contents do not influence the
    // result.
    std::string expansion = "stale";
    const LineClass line = classifyLine(c.line, expansion);
    // One side is made a std::string so that the names are compared by their characters. Comparing
    // names also makes a failure readable, where the kinds alone would print as numbers.
    EXPECT_EQ(statementKindName(line.kind), std::string(statementKindName(c.kind)));
    EXPECT_EQ(line.text, c.text);
    EXPECT_EQ(line.label, c.label);
    EXPECT_EQ(line.continuation, c.continuation);

    // Classified again with the buffer just used, the line gives the same answer.
    const LineClass again = classifyLine(c.line, expansion);
    // Only the kind and the continuation flag are compared here. The second call may have
    // rewritten the expansion that the text and label of the first result point into, so those had
    // to be checked before it.
    EXPECT_EQ(again.kind, line.kind);
    EXPECT_EQ(again.continuation, line.continuation);
    const LineShape shape = lineShape(c.line, expansion);
    // lineShape must agree with classifyLine in both directions: it reports a comment or a
    // continuation exactly when the full classification does.
    EXPECT_EQ(shape == LineShape::Comment, line.kind == StatementKind::Comment);
    EXPECT_EQ(shape == LineShape::Continuation, c.continuation);
}

// These rows fix how columns are read before any keyword matters. Column 1 decides first: "CALL X"
// written there is a comment with the text "ALL X", although the same words from column 7 on are a
// call. A directive needs its word right after the #, so "# include <x.h>" is PpOther while
// "#INCLUDE 'A'" is PpInclude in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Layout, ClassifyLineTest,
    ::testing::Values(
        ClassifyCase{"", K::Blank, "", "", false}, ClassifyCase{"\t", K::Blank, "", "", false},
        ClassifyCase{"       ", K::Blank, "", "", false},
        ClassifyCase{"   ", K::Other, "", "", true},
        // A short line of digits is a label line of its own (was a continuation line).
        ClassifyCase{"   10", K::LabelOnly, "", "10", false},
        ClassifyCase{"   10 ", K::LabelOnly, "", "10", false},
        ClassifyCase{"   10 CONTINUE", K::Continue, "CONTINUE", "10", false},
        ClassifyCase{"   100X = 1", K::Other, "X = 1", "10", false},
        ClassifyCase{"     0X = 1", K::Other, "X = 1", "", false},
        ClassifyCase{"20   +B", K::Other, "B", "20", true},
        ClassifyCase{"&     X", K::Other, "X", "", true},
        ClassifyCase{"&    0X", K::Other, "X", "", true},
        ClassifyCase{"10\tX = 1", K::Other, "X = 1", "10", false},
        ClassifyCase{"\t1X = 2", K::Other, "1X = 2", "", false},
        ClassifyCase{
            "      X = 1                                                           00010", K::Other,
            "X = 1                                                           00010", "", false},
        ClassifyCase{"C", K::Comment, "", "", false}, ClassifyCase{"C ", K::Comment, "", "", false},
        ClassifyCase{"C HELLO", K::Comment, "HELLO", "", false},
        // Column 2 of a comment is dropped only when it is blank (was always dropped).
        ClassifyCase{"CHELLO", K::Comment, "HELLO", "", false},
        ClassifyCase{"c\tNOTE", K::Comment, "     NOTE", "", false},
        ClassifyCase{"* NOTE  ", K::Comment, "NOTE  ", "", false},
        ClassifyCase{"CALL X", K::Comment, "ALL X", "", false},
        ClassifyCase{"!     X = 1", K::Other, "X = 1", "!", false},
        ClassifyCase{"#include <x.h>", K::PpInclude, "#include <x.h>", "", false},
        ClassifyCase{"#INCLUDE 'A'", K::PpInclude, "#INCLUDE 'A'", "", false},
        ClassifyCase{"# include <x.h>", K::PpOther, "# include <x.h>", "", false},
        ClassifyCase{"#define N 1", K::PpDefine, "#define N 1", "", false},
        ClassifyCase{"#ifdef X", K::PpIfdef, "#ifdef X", "", false},
        ClassifyCase{"#ifndef X", K::PpOther, "#ifndef X", "", false},
        ClassifyCase{"#endif", K::PpEndif, "#endif", "", false},
        ClassifyCase{"#else", K::PpOther, "#else", "", false}));

// Joined and spaced spellings are not always equal: "END IF" matches ENDIF, but "END STRUCTURE" is
// a plain End while "ENDSTRUCTURE" has its own kind. A label between DO and WHILE is skipped, so
// "DO 10 WHILE (X)" is DoWhile. A function with a type in front is a Declaration, and one without
// is Other.
INSTANTIATE_TEST_SUITE_P(
    Keywords, ClassifyLineTest,
    ::testing::Values(
        ClassifyCase{"      PROGRAM MAIN", K::Program, "PROGRAM MAIN", "", false},
        ClassifyCase{"      subroutine foo(a)", K::Subroutine, "subroutine foo(a)", "", false},
        ClassifyCase{"      PARAMETER (N = 10)", K::Parameter, "PARAMETER (N = 10)", "", false},
        ClassifyCase{"      WRITE (6,*) X", K::Write, "WRITE (6,*) X", "", false},
        ClassifyCase{"      READ (5,*) X", K::Read, "READ (5,*) X", "", false},
        ClassifyCase{"      OPEN (UNIT=1)", K::Open, "OPEN (UNIT=1)", "", false},
        ClassifyCase{"      CLOSE (1)", K::Close, "CLOSE (1)", "", false},
        ClassifyCase{"      DATA X /1/", K::Data, "DATA X /1/", "", false},
        ClassifyCase{"      PRINT *, X", K::Print, "PRINT *, X", "", false},
        ClassifyCase{"  100 FORMAT (I5)", K::Format, "FORMAT (I5)", "100", false},
        ClassifyCase{"      EQUIVALENCE (A, B)", K::Equivalence, "EQUIVALENCE (A, B)", "", false},
        ClassifyCase{"      IMPLICIT NONE", K::Implicit, "IMPLICIT NONE", "", false},
        ClassifyCase{"      INTRINSIC ABS", K::Intrinsic, "INTRINSIC ABS", "", false},
        ClassifyCase{"      POINTER (P, X)", K::Pointer, "POINTER (P, X)", "", false},
        ClassifyCase{"      STRUCTURE /S/", K::Structure, "STRUCTURE /S/", "", false},
        ClassifyCase{"      ENDSTRUCTURE", K::EndStructure, "ENDSTRUCTURE", "", false},
        ClassifyCase{"      END STRUCTURE", K::End, "END STRUCTURE", "", false},
        ClassifyCase{"      UNION", K::Union, "UNION", "", false},
        ClassifyCase{"      ENDUNION", K::EndUnion, "ENDUNION", "", false},
        ClassifyCase{"      BLOCK DATA", K::BlockData, "BLOCK DATA", "", false},
        ClassifyCase{"      COMMON /B/ X", K::Common, "COMMON /B/ X", "", false},
        ClassifyCase{"      EXTERNAL F", K::External, "EXTERNAL F", "", false},
        ClassifyCase{"      IF (X) GOTO 10", K::If, "IF (X) GOTO 10", "", false},
        ClassifyCase{"      ELSEIF (A) THEN", K::ElseIf, "ELSEIF (A) THEN", "", false},
        ClassifyCase{"      ELSE", K::Else, "ELSE", "", false},
        ClassifyCase{"      ENDIF", K::EndIf, "ENDIF", "", false},
        ClassifyCase{"      END IF", K::EndIf, "END IF", "", false},
        // Two-word keywords are read with any white space between the words (were End,
        // Do, Do, Other and Else).
        ClassifyCase{"      END  IF", K::EndIf, "END  IF", "", false},
        ClassifyCase{"      DO WHILE (X)", K::DoWhile, "DO WHILE (X)", "", false},
        ClassifyCase{"      DOWHILE (X)", K::DoWhile, "DOWHILE (X)", "", false},
        ClassifyCase{"      DO  WHILE (X)", K::DoWhile, "DO  WHILE (X)", "", false},
        ClassifyCase{"      DO 10 WHILE (X)", K::DoWhile, "DO 10 WHILE (X)", "", false},
        ClassifyCase{"      DO 10 I = 1, N", K::Do, "DO 10 I = 1, N", "", false},
        ClassifyCase{"      ENDDO", K::EndDo, "ENDDO", "", false},
        ClassifyCase{"      end do", K::EndDo, "end do", "", false},
        ClassifyCase{"      CONTINUE", K::Continue, "CONTINUE", "", false},
        ClassifyCase{"      RETURN", K::Return, "RETURN", "", false},
        ClassifyCase{"      CALL FOO", K::Call, "CALL FOO", "", false},
        ClassifyCase{"      GOTO 10", K::Goto, "GOTO 10", "", false},
        ClassifyCase{"      GO TO 10", K::Goto, "GO TO 10", "", false},
        ClassifyCase{"      GO  TO 10", K::Goto, "GO  TO 10", "", false},
        ClassifyCase{"      END", K::End, "END", "", false},
        ClassifyCase{"      END SUBROUTINE", K::End, "END SUBROUTINE", "", false},
        ClassifyCase{"      REAL*8 X", K::Declaration, "REAL*8 X", "", false},
        ClassifyCase{"      CHARACTER*8 S", K::Declaration, "CHARACTER*8 S", "", false},
        ClassifyCase{"      INTEGER FUNCTION F(X)", K::Declaration, "INTEGER FUNCTION F(X)", "",
                     false},
        // Was Other: DIMENSION, SAVE and NAMELIST now keep the declaration section open.
        ClassifyCase{"      DIMENSION A(10)", K::Dimension, "DIMENSION A(10)", "", false},
        ClassifyCase{"      SAVE", K::Save, "SAVE", "", false},
        ClassifyCase{"      save /blk/", K::Save, "save /blk/", "", false},
        ClassifyCase{"      NAMELIST /NL/ A, B", K::Namelist, "NAMELIST /NL/ A, B", "", false},
        ClassifyCase{"      SAVEX = 1", K::Other, "SAVEX = 1", "", false},
        ClassifyCase{"      DIMENSIONS(2) = 1", K::Other, "DIMENSIONS(2) = 1", "", false},
        ClassifyCase{"      FUNCTION F(X)", K::Other, "FUNCTION F(X)", "", false},
        ClassifyCase{"      STOP", K::Other, "STOP", "", false}));

// Assignments to names that begin with a keyword, DOUBLE PRECISION and ELSE IF with one blank
// would otherwise break the structure of the output.
INSTANTIATE_TEST_SUITE_P(
    StructureSafe, ClassifyLineTest,
    ::testing::Values(
        ClassifyCase{"      IFLAG = 0", K::Other, "IFLAG = 0", "", false},
        ClassifyCase{"      READY = 1", K::Other, "READY = 1", "", false},
        ClassifyCase{"      DOSE = 1", K::Other, "DOSE = 1", "", false},
        ClassifyCase{"      DONE = .FALSE.", K::Other, "DONE = .FALSE.", "", false},
        ClassifyCase{"      ENDD = STACK(2, K)", K::Other, "ENDD = STACK(2, K)", "", false},
        ClassifyCase{"      CALLER(1:3) = 'ABC'", K::Other, "CALLER(1:3) = 'ABC'", "", false},
        ClassifyCase{"      IF (X) = 1", K::Other, "IF (X) = 1", "", false},
        ClassifyCase{"      DO 10 I = 1", K::Other, "DO 10 I = 1", "", false},
        ClassifyCase{"      DATA(1, 2)(3:4) = 'A,B'", K::Other, "DATA(1, 2)(3:4) = 'A,B'", "",
                     false},
        ClassifyCase{"      IF (A(I) .GT. 0) B(I) = 1", K::If, "IF (A(I) .GT. 0) B(I) = 1", "",
                     false},
        ClassifyCase{"      DO 10 I = 1, MIN(N, M)", K::Do, "DO 10 I = 1, MIN(N, M)", "", false},
        ClassifyCase{"      OPEN (UNIT=1)", K::Open, "OPEN (UNIT=1)", "", false},
        ClassifyCase{"      CALL F('A=B')", K::Call, "CALL F('A=B')", "", false},
        ClassifyCase{"      IF (X .EQ. 1) THEN", K::If, "IF (X .EQ. 1) THEN", "", false},
        ClassifyCase{"      IF (A == B) X = 1", K::If, "IF (A == B) X = 1", "", false},
        ClassifyCase{"      READ (5, '(A)') X", K::Read, "READ (5, '(A)') X", "", false},
        ClassifyCase{"      IF (S(')') .EQ. 1) X = 1", K::If, "IF (S(')') .EQ. 1) X = 1", "",
                     false},
        ClassifyCase{"      CALL F(X(1) = 2", K::Call, "CALL F(X(1) = 2", "", false},
        ClassifyCase{"      A(1)(2)(3) = 4", K::Other, "A(1)(2)(3) = 4", "", false},
        ClassifyCase{"      DOUBLE PRECISION X", K::Declaration, "DOUBLE PRECISION X", "", false},
        ClassifyCase{"      doubleprecision x", K::Declaration, "doubleprecision x", "", false},
        ClassifyCase{"      DOUBLE  PRECISION X", K::Declaration, "DOUBLE  PRECISION X", "", false},
        ClassifyCase{"      ELSE IF (A) THEN", K::ElseIf, "ELSE IF (A) THEN", "", false},
        ClassifyCase{"      ELSE  IF (A) THEN", K::ElseIf, "ELSE  IF (A) THEN", "", false}));

// COMPLEX and DOUBLE with any spacing declare; ENDFILE is an I/O statement, not the unit's END.
// The assignments and DO statements around them keep their kinds.
INSTANTIATE_TEST_SUITE_P(
    DeclarationsAndEndFile, ClassifyLineTest,
    ::testing::Values(
        ClassifyCase{"      COMPLEX Z", K::Declaration, "COMPLEX Z", "", false},
        ClassifyCase{"      complex*16 a(2)", K::Declaration, "complex*16 a(2)", "", false},
        ClassifyCase{"      COMPLEXITY = 1", K::Other, "COMPLEXITY = 1", "", false},
        ClassifyCase{"      double           precision ddot,a1,a2", K::Declaration,
                     "double           precision ddot,a1,a2", "", false},
        ClassifyCase{"      DOUBLE COMPLEX Z(2)", K::Declaration, "DOUBLE COMPLEX Z(2)", "", false},
        ClassifyCase{"      DOUBLECOMPLEX Z", K::Declaration, "DOUBLECOMPLEX Z", "", false},
        ClassifyCase{"      DOUBLE\tPRECISION X", K::Declaration, "DOUBLE      PRECISION X", "",
                     false},
        ClassifyCase{"      DOUBLE = 1", K::Other, "DOUBLE = 1", "", false},
        ClassifyCase{"      DOUBLEX = 1", K::Other, "DOUBLEX = 1", "", false},
        ClassifyCase{"      DO 10 I = 1, N", K::Do, "DO 10 I = 1, N", "", false},
        ClassifyCase{"      ENDFILE 10", K::Other, "ENDFILE 10", "", false},
        ClassifyCase{"      END FILE (UNIT=3)", K::Other, "END FILE (UNIT=3)", "", false},
        ClassifyCase{"      endfile 7", K::Other, "endfile 7", "", false},
        ClassifyCase{"      ENDFILE ISAVE", K::Other, "ENDFILE ISAVE", "", false},
        ClassifyCase{"      ENDFIL", K::End, "ENDFIL", "", false},
        ClassifyCase{"      END SUBROUTINE X", K::End, "END SUBROUTINE X", "", false}));

// Covers who owns the characters behind a result. The text and label are views, into the line
// itself when it has no tab and otherwise into the expansion, and they are valid only as long as
// that string is unchanged.
TEST(ClassifyLine, TheTextCanReplaceItsOwnLine) {
    std::string line = "   10 CONTINUE";
    std::string expansion;
    const LineClass c = classifyLine(line, expansion);
    EXPECT_EQ(c.kind, K::Continue);
    // The source of this assignment is a part of the string being assigned, starting at offset 6.
    // Afterwards the text and label in c must not be read, because the characters they refer to
    // have moved.
    line.assign(c.text);
    EXPECT_EQ(line, "CONTINUE");
    // With a tab the texts come from the expansion, which outlives the line.
    std::string tabbed = "10\tX = 1";
    const LineClass t = classifyLine(tabbed, expansion);
    // Sixteen characters overwrite all eight of the old line, so a view still pointing into it
    // could not read "X = 1". The expansion has to stay untouched until both checks below are
    // done.
    tabbed.assign(16, '#');
    EXPECT_EQ(t.text, "X = 1");
    EXPECT_EQ(t.label, "10");
}

// Tries 8 columns with 256 byte values, 2048 lines in all. The first six columns are the label and
// continuation fields, and the last two are the start of the statement, so one changed byte can
// turn the line into a comment, a directive or a continuation.
TEST(ClassifyLine, InvariantsHoldForEveryByteInEveryColumn) {
    std::string expansion;
    for (int column = 0; column < 8; ++column) {
        for (int byte = 0; byte < 256; ++byte) {
            // Built anew in each round so that exactly one byte differs from the plain assignment.
            std::string line = "      X = 1";
            // The base line has 11 characters, so columns 0 to 7 are all inside it, and the other
            // branch keeps the write in range should the line get shorter. With '+' in column 5,
            // counted from 0, the line becomes a continuation. Byte 0 is covered too, since a
            // std::string keeps its length around it.
            line[column < int(line.size()) ? std::size_t(column) : line.size() - 1] = char(byte);
            const LineClass c = classifyLine(line, expansion);
            const K kind = c.kind;
            // A continuation is never given a keyword kind, because its text is the middle of a
            // statement, whatever word it begins with.
            if (c.continuation) {
                EXPECT_EQ(kind, K::Other);
            }
            // The range test relies on the order of the enumerators from PpInclude to PpEndif. An
            // enumerator added between them comes under this rule, and moving one out drops it
            // from the check.
            if (kind == K::Comment || (kind >= K::PpInclude && kind <= K::PpEndif) ||
                kind == K::PpOther || kind == K::Blank) {
                EXPECT_TRUE(c.label.empty());
            }
            // Such a line has no statement text, so the label is all it carries.
            if (kind == K::LabelOnly) {
                EXPECT_FALSE(c.label.empty());
            }
            // This call reuses the expansion, so for the tab byte the views in c may no longer
            // hold. The label checks therefore come before it.
            const LineShape shape = lineShape(line, expansion);
            EXPECT_EQ(shape == LineShape::Comment, kind == K::Comment);
            EXPECT_EQ(shape == LineShape::Continuation, c.continuation);
            // The check works on the numeric values of the enumeration, so renumbering
            // StatementKind changes which kinds it rules out, and the list below has to be revised
            // with it.
            const int value = int(kind);
            EXPECT_TRUE(value != 8 && value != 9 && value != 12 && value != 14 && value != 16 &&
                        value != 17 && value != 40);
        }
    }
}

} // namespace
