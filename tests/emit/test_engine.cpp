// SPDX-License-Identifier: MIT
// Line finishing and the conversion pass on lines in memory.
#include "convert/passState.h"
#include "convert/reservedWords.h"
#include "coreSupport.h"
#include "emit/conversionPass.h"
#include "emit/lineCut.h"
#include "emit/lineFinishing.h"
#include "emit/passOutput.h"
#include "source/sourceLines.h"

#include "source/textOps.h"

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

// Positions count from zero and must be below the length, since the subscript is unchecked. Marks
// are applied in order, so of two marks at one position the later one stays: ")" and then "," at
// 86 leaves only the comma.
std::string lineWith(int length, std::initializer_list<std::pair<int, char>> marks) {
    std::string text(std::size_t(length), 'X');
    for (const auto& [position, c] : marks)
        text[std::size_t(position)] = c;
    return text;
}

std::string repeated(std::string_view unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text.append(unit);
    return text;
}

std::string trimmed(std::string_view text) {
    return std::string(trimmedView(text));
}

// Three levels giving six blanks fixes the default at two blanks a level. The number of units
// written is the product of level and IndentLength, and a product of zero or less gives an empty
// text.
TEST(Indentation, RepeatsTheUnit) {
    ConversionOptions options;
    EXPECT_EQ(indentation(options, 3), std::string("      "));
    EXPECT_EQ(indentation(options, 0), std::string());
    EXPECT_EQ(indentation(options, -2), std::string());
    options.IndentString = std::string("\t");
    options.IndentLength = 1;
    EXPECT_EQ(indentation(options, 2), std::string("\t\t"));
    // Two negative factors make a positive product: -3 times -2 writes six tabs.
    options.IndentLength = -3;
    EXPECT_EQ(indentation(options, -2), std::string("\t\t\t\t\t\t"));
    options.IndentLength = 0;
    EXPECT_EQ(indentation(options, 5), std::string());
}

// A blank goes in after "(" and "," and before ")" unless one stands there already. "F()" would
// become "F(  )" by that rule, and the pair with exactly two blanks is closed up again, while "F(
// )" already has its one blank and stays.
TEST(SpacePunctuation, Table) {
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
        EXPECT_EQ(spacePunctuation(c.input), c.expected) << c.input;
}

TEST(EscapeReservedWords, Table) {
    const struct {
        const char* input;
        const char* expected;
    } cases[] = {
        // Reserved words are escaped as whole words wherever they stand, and never inside a
        // longer name (were "reNEW", "unSIGNED", "CHARt", and "int" left alone without blanks
        // around it).
        {"  x = new + renew ", "  x = NEW + renew "},
        {" signed unsigned ", " SIGNED UNSIGNED "},
        {"int x", "INT x"},
        {"x = int", "x = INT"},
        {" int  float ", " INT  FLOAT "},
        {"a char b; chart", "a CHAR b; chart"},
        {"NEW = 1", "NEW = 1"},
        {"", ""},
    };
    // The escape works in place, so each row is copied first; the input also labels a failing row.
    for (const auto& c : cases) {
        std::string text = c.input;
        escapeReservedWords(text);
        EXPECT_EQ(text, c.expected) << c.input;
    }
}

// The head of a long line as the pass writes it, and the trimmed remainder; the whole text as
// head when it is not cut.
std::string splitLongLine(const ConversionOptions& options, const std::string& text,
                          std::string& rest) {
    // The position found is that of the last character kept in the head, hence the "+ 1" in both
    // pieces. The empty first argument means that no indentation counts towards the length.
    const std::size_t p = cutPosition({}, text, options.MaxLineLength);
    if (p == noCut) {
        // Clearing the remainder drops what an earlier call left in it, so head plus remainder is
        // still the whole text.
        rest.clear();
        return text;
    }
    rest = std::string(trimmedView(std::string_view(text).substr(p + 1)));
    return text.substr(0, p + 1);
}

// The rows pin the reach of the search under the default length: a ")" at 85 is taken and one at
// 86 is not, while a ")" at 69 comes too early and the blank at 70 is used instead. A comma within
// reach at 72 wins over a ")" beyond it at 90. Of the blanks at 40 and 60 the later one is cut
// after, giving a head of 61.
TEST(SplitLongLine, BreakPositionsAtTheBoundaries) {
    ConversionOptions options;
    const struct {
        std::string text;
        std::size_t headLength;
    } cases[] = {
        {lineWith(100, {{80, ')'}}), 81},
        {lineWith(100, {{85, ')'}}), 86},
        {lineWith(100, {{86, ')'}, {85, ','}}), 86},
        // With no break character in reach the cut falls after a blank, never inside a name
        // (were cut after position 80).
        {lineWith(100, {{86, ')'}, {86, ','}}), 100},
        {lineWith(100, {{69, ')'}, {70, ' '}}), 71},
        {lineWith(100, {{90, ')'}, {72, ','}, {71, ' '}}), 73},
        {lineWith(100, {}), 100},
        {lineWith(100, {{86, ' '}}), 87},
        {lineWith(100, {{40, ' '}, {60, ' '}}), 61},
    };
    for (const auto& c : cases) {
        std::string rest;
        const std::string head = splitLongLine(options, c.text, rest);
        EXPECT_EQ(head.size(), c.headLength) << c.text;
        // This sum holds because no row has a blank right after its cut; such blanks would be
        // trimmed away, as the next test shows.
        EXPECT_EQ(head + rest, c.text);
    }
    // A ")" before the search start or after MaxLineLength is no break.
    EXPECT_EQ(cutPosition({}, lineWith(100, {{10, ')'}, {95, ')'}}), options.MaxLineLength), noCut);
}

TEST(SplitLongLine, RemainderIsTrimmed) {
    ConversionOptions options;
    std::string rest;
    // The cut after the comma at 75 leaves 14 of the 90 characters, and trimming the two blanks at
    // 76 and 77 leaves 12.
    const std::string head =
        splitLongLine(options, lineWith(90, {{75, ','}, {76, ' '}, {77, ' '}}), rest);
    EXPECT_EQ(head.size(), 76u);
    EXPECT_EQ(rest, std::string(12, 'X'));
}

TEST(ConversionPass, CommentBlocksOpenOnceAndCloseBeforeTheNextStatement) {
    ConversionOptions options;
    const Lines input = {std::string("C ONE"), std::string("* TWO  "),
                         std::string("      WRITE (6,*) X"), std::string("C LAST")};
    // Two comment lines in a row share one block, and both the statement and the end of the input
    // close it. The first two characters of a comment line give way to "**", while its trailing
    // blanks are kept.
    EXPECT_EQ(convertLines(input, options),
              Lines({"/*", "**ONE", "**TWO  ", "*/", "//WRITE ( 6, * ) X", "/*", "**LAST", "*/"}));
    // An empty line closes the block too, so the comments around it get a block each.
    EXPECT_EQ(convertLines({std::string("C A"), std::string(), std::string("C B")}, options),
              Lines({"/*", "**A", "*/", "", "/*", "**B", "*/"}));
}

TEST(ConversionPass, ContinuationLinesJoinAcrossComments) {
    ConversionOptions options;
    const Lines input = {std::string("      X = A +"), std::string("C NOTE"),
                         std::string("     &    B"), std::string("     1 + C")};
    // The comment stands between parts of one statement, so it can only be written once the
    // statement is complete, and it comes out after it. Any character but a blank or zero in
    // column six continues the line, here "&" and "1", and the run of blanks before B shrinks to
    // one.
    EXPECT_EQ(convertLines(input, options), Lines({"X = A + B + C;", "/*", "**NOTE", "*/"}));
}

TEST(ConversionPass, UnjoinableContinuationLinesAreKeptAsComments) {
    ConversionOptions options;
    const Lines input = {std::string("     &  ORPHAN  "), std::string("C C"),
                         std::string("     &\tSECOND"),   std::string(),
                         std::string("     +"),           std::string("   "),
                         std::string("      Y = 1")};
    // With no statement before them to join, the continuation lines keep their text behind "//",
    // including the column six mark and the inner tab, but lose trailing blanks. The line of three
    // blanks adds nothing to the output here.
    EXPECT_EQ(convertLines(input, options), Lines({"//     &  ORPHAN", "/*", "**C", "*/",
                                                   "//     &\tSECOND", "", "//     +", "Y = 1;"}));
}

TEST(ConversionPass, LabelsAndBlankLines) {
    ConversionOptions options;
    const Lines input = {std::string("  100 X = 1"), std::string("   30 "), std::string(),
                         std::string("      IF (X) THEN"), std::string()};
    // A label gets a line of its own, and a label without a statement still leaves an empty line
    // after it. The last blank line lies inside the opened block and so carries that block's
    // indentation.
    EXPECT_EQ(convertLines(input, options),
              Lines({"cont100:", "X = 1;", "cont30:", "", "", "if ( X ) ", "{", "  "}));
}

TEST(ConversionPass, PendingDeclarationsFlushBeforeTheFirstStatementOfTheUnit) {
    ConversionOptions options;
    PassState state(options);
    const Lines input = {std::string("      SUBROUTINE S"), std::string("C X"),
                         std::string("      DATA A /1/"), std::string("   10 CALL F")};
    for (const std::string& line : input)
        state.sourceLines.push_back(line);
    // The list is filled by hand, so the test sees the flush alone, without the reading of
    // declarations.
    state.pendingDeclarations = PendingDeclarations({"int    A;", "float  B;"});
    ListSink sink;
    PassOutput out(options, sink);
    ASSERT_TRUE(runPass(state, out));
    // DATA does not set off the flush; the first CALL does, and the declarations must come out
    // ahead of its label as well. They are framed by empty lines and are not indented.
    EXPECT_EQ(sink.lines, Lines({"S()", "{", "/*", "**X", "*/", "  DATA A /1/", "", "int    A;",
                                 "float  B;", "", "cont10:", "  F();"}));
    // An emptied list keeps the write at the end of the input from repeating the declarations.
    EXPECT_TRUE(state.pendingDeclarations.empty());
}

// Declarations that no flush wrote are written at the end of the input; none is lost.
TEST(ConversionPass, DeclarationsPendingAtTheEndAreWritten) {
    ConversionOptions options;
    struct Case {
        Lines input;
        Lines output;
    };
    // Outside a unit the assignment does not set off the flush, so "int    I;" follows "I = 1;".
    // Inside SUBROUTINE S the same kind of statement does, and the declarations come before "  N =
    // 1;".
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
        // Reserved words are escaped as whole words wherever they stand (was "double", which
        // stood between no two blanks).
        {{"      INTEGER double,int", "      DOUBLE COMPLEX Z(2)"},
         {"", "int    DOUBLE,INT;", "DOUBLE COMPLEX Z[2];", ""}},
        // The words of a type are read with any white space between them (was «DOUBLE
        // precision ddot;», escaped but not read as the type).
        {{"      double  precision ddot"}, {"", "double ddot;", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertLines(c.input, options), c.output) << c.input.front();
}

// ENDFILE is written like REWIND and leaves the unit's braces balanced.
TEST(ConversionPass, EndFileKeepsTheUnitOpen) {
    ConversionOptions options;
    // Both spellings begin with END, yet neither may close the brace: "  return;" must still be
    // indented, and only the last END writes "}".
    EXPECT_EQ(convertLines({"      SUBROUTINE S", "      ENDFILE ISAVE", "      END FILE (UNIT=3)",
                            "      RETURN", "      END"},
                           options),
              Lines({"S()", "{", "  ENDFILE ISAVE;", "  END FILE ( UNIT=3 );", "  return;", "}"}));
}

TEST(ConversionPass, LongLinesAreCutAtTheBreakCharacters) {
    ConversionOptions options;
    const std::string call =
        std::string("      CALL F(") + repeated("AAAAAAAAAA,", 12) + std::string("B)");
    const Lines output = convertLines({call}, options);
    ASSERT_GE(output.size(), 2u);
    for (const std::string& line : output)
        EXPECT_LE(line.size(), 86u) << line;
    EXPECT_EQ(output[1].substr(0, 3), "  A");
    // Spacing adds blanks and cutting trims them, so the pieces are joined and compared without
    // any. This shows that no other character is lost, doubled or moved at a cut.
    std::string joined;
    for (const std::string& line : output)
        joined += trimmed(line);
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, std::string("F(") + repeated("AAAAAAAAAA,", 12) + std::string("B);"));
}

TEST(ConversionPass, ALineEndingInTheOnlyBreakGetsAnEmptyContinuation) {
    ConversionOptions options;
    // With a statement end after it, the ")" would not be the last character and the remainder
    // would not be empty.
    options.EndOfStatement = std::string();
    // Finished, the statement is "X = " + 80 "Y" + " )": 86 characters with ")" last.
    const std::string finished = std::string("X = ") + std::string(80, 'Y') + std::string(" )");
    EXPECT_EQ(convertLines({std::string("      X = ") + std::string(80, 'Y') + ')'}, options),
              Lines({finished, "  "}));
    // One character shorter it fits and is written whole.
    EXPECT_EQ(convertLines({std::string("      X = ") + std::string(79, 'Y') + ')'}, options),
              Lines({std::string("X = ") + std::string(79, 'Y') + std::string(" )")}));
}

TEST(ConversionPass, CommentAndDefaultLinesAreNeverCut) {
    ConversionOptions options;
    const std::string longComment = std::string("C ") + repeated("WORD, (X) ", 20);
    const std::string longWrite = std::string("      WRITE (6,*) ") + repeated("A, ", 40);
    const Lines output = convertLines({longComment, longWrite}, options);
    // The four lines are the opening of the block, the comment, its close and the WRITE line. A
    // cut in either long line would raise the count, and the rest of the WRITE would then stand on
    // a line without its "//".
    ASSERT_EQ(output.size(), 4u);
    EXPECT_EQ(output[1], std::string("**") + longComment.substr(2));
    EXPECT_EQ(output[3].substr(0, 16), "//WRITE ( 6, * )");
}

TEST(ConversionPass, ExtremeLineLengthsAndIndentationEnd) {
    ConversionOptions options;
    const Lines input = {std::string("      IF (A) THEN"), std::string("      IF (B) THEN"),
                         std::string("      CALL F(A, B, C, D)"), std::string("      X = 1")};
    // The smallest int is written as a difference because 2147483648 does not fit an int literal.
    for (int maxLength : {-2147483647 - 1, -20, 0, 1, 4, 5, 6, 14, 15, 16}) {
        for (int indentLength : {0, 1, 2, 40}) {
            options.MaxLineLength = maxLength;
            options.IndentLength = indentLength;
            const Lines output = convertLines(input, options);
            ASSERT_FALSE(output.empty());
            std::string body;
            for (const std::string& line : output)
                body += trimmed(line);
            // The keyword IF comes out in lower case, so a capital F can only be the name in the
            // call; finding it shows that the statement was not swallowed.
            EXPECT_NE(body.find('F'), std::string::npos) << maxLength << ' ' << indentLength;
            // Four short statements need few lines, so this bound catches a split that goes on
            // without using up its text.
            EXPECT_LT(output.size(), 200u) << maxLength << ' ' << indentLength;
        }
    }
}

TEST(ConversionPass, HugeIndentationFailsTheFileInsteadOfTheProcess) {
    ConversionOptions options;
    options.IndentLength = 2000000000;
    const std::string line = "      IF (X) THEN";
    const std::string flat = "      X = 1";
    for (const std::string& unit : {std::string(" "), std::string(1000, 'x')}) {
        options.IndentString = unit;
        PassState state(options);
        // The first IF is at level 0 and opens a block, so the second is the one that needs two
        // billion units of indentation. The failure must come back as false from the pass and not
        // leave it as an exception.
        state.sourceLines = {line, line};
        ListSink sink;
        PassOutput out(options, sink);
        EXPECT_FALSE(runPass(state, out));
        // Level 0 needs no indentation, so such a file still converts.
        PassState flatState(options);
        flatState.sourceLines = {flat, flat};
        PassOutput flatOut(options, sink);
        EXPECT_TRUE(runPass(flatState, flatOut));
    }
}

TEST(ConversionPass, FileHeaderComesFirstAndEmptyInputHasNothingElse) {
    ConversionOptions options;
    options.FileHeader = Lines({"// one", "", "// two"});
    // The header is copied line by line, its empty line included, and an empty input adds no line
    // after it.
    EXPECT_EQ(convertLines({}, options), Lines({"// one", "", "// two"}));
}

TEST(SplitSourceLines, LineEnds) {
    // Only LF ends a line, and a single CR right before it goes with it: "x\r\r\n" keeps one CR,
    // and a CR elsewhere is text. What follows the last LF is a line only when it is not empty, so
    // "a" and "a\n" give the same result.
    const struct {
        const char* text;
        Lines lines;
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
        Lines lines;
        for (std::string_view line : splitSourceLines(c.text))
            lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

// Tabs count six columns each, however many there are; the statement keeps its blanks.
TEST(ConversionPass, LinesOfManyTabs) {
    ConversionOptions options;
    // A length of zero turns cutting off here; the second statement grows to 1,200,007 characters
    // and must stay on one line.
    options.MaxLineLength = 0;
    const std::string tabs(200000, '\t');
    EXPECT_EQ(convertLines({tabs, tabs + "X = 1"}, options), Lines({"", "X = 1;"}));
    const Lines output = convertLines({"      X = A" + tabs + "B"}, options);
    ASSERT_EQ(output.size(), 1u);
    EXPECT_EQ(output[0], "X = A" + std::string(tabs.size() * 6, ' ') + "B;");
}

} // namespace
