// Line finishing and the conversion pass on lines in memory.
#include "engine/conversionPass.h"
#include "engine/lineFinishing.h"
#include "testSupport.h"

#include <gtest/gtest.h>

namespace {

// Fills a line with X, then writes the marks at zero-based positions, which must lie below the
// length. Marks are applied in order, so {86, ')'}, {86, ','} leaves only the comma at 86.
QString lineWith(int length, std::initializer_list<std::pair<int, char>> marks) {
    QString text(length, u'X');
    for (const auto& [position, c] : marks)
        text[position] = QChar(char16_t(c));
    return text;
}

TEST(Indentation, RepeatsTheUnit) {
    SettingsGuard guard;
    // With the default settings one level is two blanks, so level 3 gives six.
    EXPECT_EQ(indentation(3), QStringLiteral("      "));
    EXPECT_EQ(indentation(0), QString());
    EXPECT_EQ(indentation(-2), QString());
    conversionSettings.IndentString = QStringLiteral("\t");
    conversionSettings.IndentLength = 1;
    EXPECT_EQ(indentation(2), QStringLiteral("\t\t"));
    // The number of repeats is the product of level and length: -2 times -3 gives six tabs, while
    // level -2 with a positive length gives a product below zero and an empty text.
    conversionSettings.IndentLength = -3;
    EXPECT_EQ(indentation(-2), QStringLiteral("\t\t\t\t\t\t"));
    conversionSettings.IndentLength = 0;
    EXPECT_EQ(indentation(5), QString());
}

TEST(SpacePunctuation, Table) {
    // A blank goes after "(" and "," and before ")" unless one is there already, and "()" stays
    // closed. In "F(( ))" the outer pair gains its blanks while the inner "( )" has its own, which
    // gives "F( ( ) )".
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"F(A,B)", "F( A, B )"},
        {"F()", "F()"},
        {"F( )", "F( )"},
        {"G(A) ", "G( A ) "},
        {"(", "( "},
        {")", " )"},
        {",", ", "},
        {"A, B", "A, B"},
        {"( A )", "( A )"},
        {"F(( ))", "F( ( ) )"},
        {"X()()", "X()()"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spacePunctuation(QString::fromLatin1(c.input)), QString::fromLatin1(c.expected))
            << c.input;
}

TEST(EscapeReservedWords, Table) {
    // The words are matched as pieces of text with their own blanks, not as whole words. "renew "
    // becomes "reNEW ", so new needs no blank before it; " chart" becomes " CHARt", so char needs
    // none after it; int stays as it is at either end of the text, so it needs both.
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        {"  x = new + renew ", "  x = NEW + reNEW "},
        {" signed unsigned ", " SIGNED unSIGNED "},
        {"int x", "int x"},
        {"x = int", "x = int"},
        {" int  float ", " INT  FLOAT "},
        {"a char b; chart", "a CHAR b; CHARt"},
        {"NEW = 1", "NEW = 1"},
        {"", ""},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.input);
        escapeReservedWords(text);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.input;
    }
}

TEST(SplitLongLine, BreakPositionsAtTheBoundaries) {
    SettingsGuard guard;
    // A break character counts from position 70 to 85 and stays at the end of the head, so ")" at
    // 85 gives a head of 86. One at 69 or 86 is passed over; with no other in range the cut falls
    // after 81 characters.
    const struct {
        QString text;
        int headLength;
    } cases[] = {
        {lineWith(100, {{80, ')'}}), 81},
        {lineWith(100, {{85, ')'}}), 86},
        {lineWith(100, {{86, ')'}, {85, ','}}), 86},
        {lineWith(100, {{86, ')'}, {86, ','}}), 81},
        {lineWith(100, {{69, ')'}, {70, ' '}}), 71},
        {lineWith(100, {{90, ')'}, {72, ','}, {71, ' '}}), 73},
        {lineWith(100, {}), 81},
        {lineWith(100, {{86, ' '}}), 81},
    };
    for (const auto& c : cases) {
        QString rest;
        const QString head = splitLongLine(c.text, rest);
        EXPECT_EQ(head.size(), c.headLength) << c.text.toStdString();
        // In these cases the remainder does not begin with a blank, so head and rest together must
        // give the text back exactly.
        EXPECT_EQ(head + rest, c.text);
    }
    // The result 95 lies beyond the last position accepted for a cut, so the upper end of the
    // range is tested by splitLongLine and not here. A ")" as early as position 5 is not found at
    // all.
    EXPECT_EQ(findBreakChar(u')', lineWith(100, {{10, ')'}, {95, ')'}})), 95);
    EXPECT_EQ(findBreakChar(u')', QStringLiteral("short)")), -1);
}

TEST(SplitLongLine, RemainderIsTrimmed) {
    SettingsGuard guard;
    QString rest;
    // The comma at 75 wins over the later blank at 77, so the head has 76 characters. The 14 that
    // remain lose their two leading blanks, which leaves 12.
    const QString head = splitLongLine(lineWith(90, {{75, ','}, {76, ' '}, {77, ' '}}), rest);
    EXPECT_EQ(head.size(), 76);
    EXPECT_EQ(rest, QString(12, u'X'));
}

QStringList withLines(const char* const* lines, int count) {
    QStringList list;
    for (int i = 0; i < count; ++i)
        list.append(QString::fromLatin1(lines[i]));
    return list;
}

TEST(ConversionPass, CommentBlocksOpenOnceAndCloseBeforeTheNextStatement) {
    SettingsGuard guard;
    // The first two characters of a comment line give way to "**", and its trailing blanks are
    // kept. The block closes before the WRITE line, and the one opened by the last comment closes
    // at the end of the input.
    const QStringList input = {QStringLiteral("C ONE"), QStringLiteral("* TWO  "),
                               QStringLiteral("      WRITE (6,*) X"), QStringLiteral("C LAST")};
    EXPECT_EQ(convertLines(input), QStringList({"/*", "**ONE", "**TWO  ", "*/",
                                                "//WRITE ( 6, * ) X", "/*", "**LAST", "*/"}));
    // An empty line also ends a comment block, so the comment after it opens a new one.
    EXPECT_EQ(convertLines({QStringLiteral("C A"), QString(), QStringLiteral("C B")}),
              QStringList({"/*", "**A", "*/", "", "/*", "**B", "*/"}));
}

TEST(ConversionPass, ContinuationLinesJoinAcrossComments) {
    SettingsGuard guard;
    // A statement is complete only when no continuation line follows, so the comment met in the
    // middle is written after it. The mark in column six, "&" or "1", is dropped, and the pieces
    // are joined with one blank between them.
    const QStringList input = {QStringLiteral("      X = A +"), QStringLiteral("C NOTE"),
                               QStringLiteral("     &    B"), QStringLiteral("     1 + C")};
    EXPECT_EQ(convertLines(input), QStringList({"X = A + B + C;", "/*", "**NOTE", "*/"}));
}

TEST(ConversionPass, UnjoinableContinuationLinesAreKeptAsComments) {
    SettingsGuard guard;
    // No statement is open for these continuation lines, so each is kept whole behind "//", losing
    // only its trailing blanks. The empty line gives an empty line, but the line of three blanks
    // gives none.
    const QStringList input = {QStringLiteral("     &  ORPHAN  "), QStringLiteral("C C"),
                               QStringLiteral("     &\tSECOND"),   QString(),
                               QStringLiteral("     +"),           QStringLiteral("   "),
                               QStringLiteral("      Y = 1")};
    EXPECT_EQ(convertLines(input), QStringList({"//     &  ORPHAN", "/*", "**C", "*/",
                                                "//     &\tSECOND", "", "//     +", "Y = 1;"}));
}

TEST(ConversionPass, LabelsAndBlankLines) {
    SettingsGuard guard;
    // A label becomes a line of its own before its statement. Label 30 has no statement, so an
    // empty line follows it, and the empty input line adds a second. The last empty line stands
    // inside the open IF and is written as the two blanks of level 1.
    const QStringList input = {QStringLiteral("  100 X = 1"), QStringLiteral("   30 "), QString(),
                               QStringLiteral("      IF (X) THEN"), QString()};
    EXPECT_EQ(convertLines(input),
              QStringList({"cont100:", "X = 1;", "cont30:", "", "", "if ( X ) ", "{", "  "}));
}

TEST(ConversionPass, PendingDeclarationsFlushBeforeTheFirstStatementOfTheUnit) {
    SettingsGuard guard;
    PassState state;
    const QStringList input = {QStringLiteral("      SUBROUTINE S"), QStringLiteral("C X"),
                               QStringLiteral("      DATA A /1/"), QStringLiteral("   10 CALL F")};
    for (const QString& line : input)
        state.sourceLines.push_back(line);
    // Declarations put in by hand show the flush alone: DATA does not cause it, the CALL does.
    // They must come before the label of that CALL, with an empty line on either side.
    state.pendingDeclarations = QStringList({"int    A;", "float  B;"});
    ListSink sink;
    state.output = &sink;
    ASSERT_TRUE(runPass(state));
    EXPECT_EQ(sink.lines, QStringList({"S()", "{", "/*", "**X", "*/", "  DATA A /1/", "",
                                       "int    A;", "float  B;", "", "cont10:", "  F();"}));
    // Had the flush left them in the list, the end of the input would write them a second time.
    EXPECT_TRUE(state.pendingDeclarations.isEmpty());
}

// Declarations that no flush wrote are written at the end of the input; none is lost.
TEST(ConversionPass, DeclarationsPendingAtTheEndAreWritten) {
    SettingsGuard guard;
    struct Case {
        QStringList input;
        QStringList output;
    };
    // Outside a SUBROUTINE the assignment does not flush, so "I = 1;" precedes its declaration;
    // inside one the declarations come before "N = 1;". Type words are padded to a width of seven,
    // as in "int    N;" and "double X;", while the longer "COMPLEX*16" gets one blank.
    const Case cases[] = {
        {{"      INTEGER I", "      I = 1"}, {"I = 1;", "", "int    I;", ""}},
        {{"      COMPLEX CA", "      INTEGER N", "      REAL*8 X"},
         {"", "COMPLEX CA;", "int    N;", "double X;", ""}},
        {{"      SUBROUTINE S", "      COMPLEX*16 A", "      INTEGER N", "      N = 1",
          "      END"},
         {"S()", "{", "", "COMPLEX*16 A;", "int    N;", "", "  N = 1;", "}"}},
        {{"      SUBROUTINE S", "      INTEGER I"}, {"S()", "{", "", "int    I;", ""}},
        // An open comment block is closed first.
        {{"      INTEGER I", "C     NOTE"}, {"/*", "**    NOTE", "*/", "", "int    I;", ""}},
        {{"      double  precision ddot", "      DOUBLE COMPLEX Z(2)"},
         {"", "double precision ddot;", "DOUBLE COMPLEX Z[2];", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertLines(c.input), c.output) << c.input.join(u'|').toStdString();
}

// ENDFILE is written like REWIND and leaves the unit's braces balanced.
TEST(ConversionPass, EndFileKeepsTheUnitOpen) {
    SettingsGuard guard;
    // "END FILE" in two words must not be taken for END. It would write a "}" before the return,
    // and the real END would then close a block that is no longer open.
    EXPECT_EQ(
        convertLines({"      SUBROUTINE S", "      ENDFILE ISAVE", "      END FILE (UNIT=3)",
                      "      RETURN", "      END"}),
        QStringList({"S()", "{", "  ENDFILE ISAVE;", "  END FILE ( UNIT=3 );", "  return;", "}"}));
}

TEST(ConversionPass, LongLinesAreCutAtTheBreakCharacters) {
    SettingsGuard guard;
    // After spacing, the commas stand at 13, 25 and so on in steps of 12, up to 73 and 85 within
    // the range for a cut. A cut at 85 gives the longest line allowed here, 86 characters.
    const QString call = QStringLiteral("      CALL F(") +
                         QStringLiteral("AAAAAAAAAA,").repeated(12) + QStringLiteral("B)");
    const QStringList output = convertLines({call});
    ASSERT_GE(output.size(), 2);
    for (const QString& line : output)
        EXPECT_LE(line.size(), 86) << line.toStdString();
    EXPECT_TRUE(output[1].startsWith(QStringLiteral("  A")));
    // Blanks are removed before comparing because the spacing and the indentation of the
    // continuation lines add them. What is left must be the call with nothing lost or doubled at
    // the cuts.
    QString joined;
    for (const QString& line : output)
        joined += line.trimmed();
    EXPECT_EQ(joined.remove(u' '), QStringLiteral("F(") +
                                       QStringLiteral("AAAAAAAAAA,").repeated(12) +
                                       QStringLiteral("B);"));
}

TEST(ConversionPass, ALineEndingInTheOnlyBreakGetsAnEmptyContinuation) {
    SettingsGuard guard;
    // With the default end of statement a ";" would follow the ")", and the remainder after the
    // cut would not be empty.
    conversionSettings.EndOfStatement = QString();
    // Finished, the statement is "X = " + 80 "Y" + " )": 86 characters with ")" last.
    const QString finished = QStringLiteral("X = ") + QString(80, u'Y') + QStringLiteral(" )");
    // The cut falls after the ")" at position 85 and leaves nothing, yet the continuation line is
    // still written and holds just its two blanks. A line is therefore cut from 86 characters on.
    EXPECT_EQ(convertLines({QStringLiteral("      X = ") + QString(80, u'Y') + u')'}),
              QStringList({finished, "  "}));
    // One character shorter it fits and is written whole.
    EXPECT_EQ(convertLines({QStringLiteral("      X = ") + QString(79, u'Y') + u')'}),
              QStringList({QStringLiteral("X = ") + QString(79, u'Y') + QStringLiteral(" )")}));
}

TEST(ConversionPass, CommentAndDefaultLinesAreNeverCut) {
    SettingsGuard guard;
    const QString longComment = QStringLiteral("C ") + QStringLiteral("WORD, (X) ").repeated(20);
    const QString longWrite =
        QStringLiteral("      WRITE (6,*) ") + QStringLiteral("A, ").repeated(40);
    const QStringList output = convertLines({longComment, longWrite});
    ASSERT_EQ(output.size(), 4);
    EXPECT_EQ(output[1], QStringLiteral("**") + longComment.mid(2));
    EXPECT_TRUE(output[3].startsWith(QStringLiteral("//WRITE ( 6, * )")));
}

TEST(ConversionPass, ExtremeLineLengthsAndIndentationEnd) {
    SettingsGuard guard;
    const QStringList input = {
        QStringLiteral("      IF (A) THEN"), QStringLiteral("      IF (B) THEN"),
        QStringLiteral("      CALL F(A, B, C, D)"), QStringLiteral("      X = 1")};
    // The smallest int is written as a difference because 2147483648 does not fit an int, and its
    // negation would have a wider type than the rest of the list.
    for (int maxLength : {-2147483647 - 1, -20, 0, 1, 4, 5, 6, 14, 15, 16}) {
        // At 40 blanks a level, the call inside two IFs is indented by 80, more than any of these
        // line lengths. Cutting must still take something off the remainder each time, or it would
        // never end.
        for (int indentLength : {0, 1, 2, 40}) {
            conversionSettings.MaxLineLength = maxLength;
            conversionSettings.IndentLength = indentLength;
            const QStringList output = convertLines(input);
            ASSERT_FALSE(output.isEmpty());
            QString body;
            for (const QString& line : output)
                body += line.trimmed();
            // The IFs are written in lower case, so a capital F can only come from the call.
            EXPECT_TRUE(body.contains(u'F')) << maxLength << ' ' << indentLength;
            EXPECT_LT(output.size(), 200) << maxLength << ' ' << indentLength;
        }
    }
}

TEST(ConversionPass, HugeIndentationFailsTheFileInsteadOfTheProcess) {
    SettingsGuard guard;
    conversionSettings.IndentLength = 2000000000;
    const QString line = QStringLiteral("      IF (X) THEN");
    const QString flat = QStringLiteral("      X = 1");
    for (const QString& unit : {QStringLiteral(" "), QString(1000, u'x')}) {
        conversionSettings.IndentString = unit;
        PassState state;
        // The first IF stands at level 0; the second stands at level 1 and is the one that needs
        // an indentation of 2,000,000,000 units. The pass has to report this as a failure rather
        // than end the process.
        state.sourceLines = {line, line};
        ListSink sink;
        state.output = &sink;
        EXPECT_FALSE(runPass(state));
        // Level 0 needs no indentation, so such a file still converts.
        PassState flatState;
        flatState.sourceLines = {flat, flat};
        flatState.output = &sink;
        EXPECT_TRUE(runPass(flatState));
    }
}

TEST(ConversionPass, FileHeaderComesFirstAndEmptyInputHasNothingElse) {
    SettingsGuard guard;
    conversionSettings.FileHeader = QStringList({"// one", "", "// two"});
    EXPECT_EQ(convertLines({}), QStringList({"// one", "", "// two"}));
}

TEST(SplitSourceLines, LineEnds) {
    // A line feed ends a line and takes one CR before it along, so "x\r\r\n" keeps its first CR. A
    // CR anywhere else is part of the line, and a line feed at the very end starts no further
    // line.
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\n", {"a\rb"}},
        {"\n\n", {"", ""}},
        {"\r", {"\r"}},
        {"x\r\r\n", {"x\r"}},
    };
    for (const auto& c : cases) {
        QStringList lines;
        // The lines are read as views, so the text needs a name that lives through the loop;
        // toString then copies each line.
        const QString text = QString::fromLatin1(c.text);
        for (QStringView line : splitSourceLines(text))
            lines.append(line.toString());
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

} // namespace
