// SPDX-License-Identifier: MIT
// Character constants masked and written back as C++ literals, whole words, and statement
// keywords where they stand.
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"
#include "syntax/wholeWords.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Checks three layers that work on statement text: character constants masked and restored, whole
// words found and replaced, and leading keywords recognised and rewritten. maskConstants puts one
// mark in place of each constant and keeps the contents in a MaskedConstants; unmasked pairs the
// marks with those pieces in order, so the text and its container belong together between the two
// calls. Most cases are tables of input and expected text, and a random test rebuilds the source
// from the pieces to show that nothing but constants moved.
struct TextCase {
    std::string input;
    std::string expected;
};

// The masked text, with each mark shown as "@" for readable cases.
std::string shownMasked(std::string text, MaskedConstants& constants) {
    // Fills the caller's container, so the pieces can be checked after the call; the text itself
    // is a copy.
    maskConstants(text, constants);
    for (char& c : text) {
        if (c == constantMark)
            c = '@';
    }
    return text;
}

// Masks and restores with nothing done in between, so the result differs from the input only in
// how constants are spelled and closed.
std::string roundTrip(std::string text) {
    MaskedConstants constants;
    maskConstants(text, constants);
    return unmasked(text, constants);
}

TEST(MaskedText, ConstantsBecomeMarksAndComeBackAsLiterals) {
    struct Case {
        std::string input;
        std::string masked;
        // One entry for each mark, in order, with doubled delimiters already reduced to one.
        std::vector<std::string> contents;
        std::string written;
    };
    const Case cases[] = {
        {"X = 1", "X = 1", {}, "X = 1"},
        {"PRINT *, 'IT''S'", "PRINT *, @", {"IT'S"}, "PRINT *, \"IT'S\""},
        {"S = 'A,B(C)' // \"D\"", "S = @ // @", {"A,B(C)", "D"}, "S = \"A,B(C)\" // \"D\""},
        {"S = 'SAY \"HI\"'", "S = @", {"SAY \"HI\""}, "S = \"SAY \\\"HI\\\"\""},
        {"S = \"SAY \"\"HI\"\"\"", "S = @", {"SAY \"HI\""}, "S = \"SAY \\\"HI\\\"\""},
        {"S = \"IT'S\"", "S = @", {"IT'S"}, "S = \"IT'S\""},
        {"S = 'C:\\DIR'", "S = @", {"C:\\DIR"}, "S = \"C:\\\\DIR\""},
        {"S = ''", "S = @", {""}, "S = \"\""},
        {"S = ''''", "S = @", {"'"}, "S = \"'\""},
        // An unterminated constant runs to the end and is closed there.
        {"S = 'OPEN", "S = @", {"OPEN"}, "S = \"OPEN\""},
        {"S = 'ABC''", "S = @", {"ABC'"}, "S = \"ABC'\""},
        {"CALL F('calling .GT. REAL', 'x')",
         "CALL F(@, @)",
         {"calling .GT. REAL", "x"},
         "CALL F(\"calling .GT. REAL\", \"x\")"},
        // A mark byte in the source is a piece of its own and comes back unchanged, outside a
        // constant as well as inside one.
        {"X = \x01Y", "X = @Y", {"\x01"}, "X = \x01Y"},
        {"S = 'A\x01' // \x01", "S = @ // @", {"A\x01", "\x01"}, "S = \"A\x01\" // \x01"},
    };
    for (const Case& c : cases) {
        MaskedConstants constants;
        EXPECT_EQ(shownMasked(c.input, constants), c.masked) << c.input;
        // Fatal, because the loop below indexes the container by the positions of the expected
        // contents.
        ASSERT_EQ(constants.size(), c.contents.size()) << c.input;
        for (std::size_t i = 0; i < c.contents.size(); ++i)
            EXPECT_EQ(constants.content(i), c.contents[i]) << c.input;
        EXPECT_EQ(roundTrip(c.input), c.written) << c.input;
        std::string masked = c.input;
        // The container still holds the pieces from the call above. The counts below agree only if
        // maskConstants replaces what it finds there and does not add to it.
        maskConstants(masked, constants);
        // The size has to include the added quotes and backslashes: for S = '' the masked text has
        // 5 characters and the written one 6.
        EXPECT_EQ(unmaskedSize(masked, constants), c.written.size()) << c.input;
        EXPECT_EQ(countMarks(masked), constants.size()) << c.input;
    }
}

TEST(MaskedText, PiecesAreWrittenFromAnyStartAndSurplusMarksStay) {
    std::string text = "A('X') = 'Y'";
    MaskedConstants constants;
    maskConstants(text, constants);
    ASSERT_EQ(text, "A(\x01) = \x01");
    std::string out;
    // The result is the index of the first piece not used yet. One mark was passed, so the next
    // call starts at the second piece and returns 2.
    const std::size_t next = appendUnmasked(out, "A(\x01)", constants);
    EXPECT_EQ(out, "A(\"X\")");
    out.clear();
    EXPECT_EQ(appendUnmasked(out, " = \x01", constants, next), 2u);
    EXPECT_EQ(out, " = \"Y\"");
    // A rule that wrote a mark of its own cannot lose it.
    EXPECT_EQ(unmasked("\x01\x01\x01", constants), "\"X\"\"Y\"\x01");
}

// Outside the marks, the masked text is the source byte for byte: nothing but constants moved.
TEST(MaskedText, RandomTextsKeepTheirCodeAndConstants) {
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(24);
    // Both quotes, the mark byte and the backslash are in here, so that short texts often hold
    // empty, adjacent and unclosed constants.
    const std::string alphabet = "AB (),'\"\x01\\.";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // 0 to 23 characters; the empty text is among them.
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        std::string masked = text;
        MaskedConstants constants;
        maskConstants(masked, constants);
        ASSERT_EQ(countMarks(masked), constants.size()) << text;
        // Rebuilding the source from the pieces, each constant closed with its own delimiter
        // (doubling the delimiter inside), gives back the source, bar a missing final closer.
        std::string rebuilt;
        std::size_t piece = 0;
        std::size_t read = 0;
        for (char c : masked) {
            if (c != constantMark) {
                rebuilt += c;
                ++read;
                continue;
            }
            if (constants.kind(piece) == MaskedPiece::MarkByte) {
                rebuilt += constantMark;
            } else {
                // So far rebuilt equals the beginning of text, so its size is where this constant
                // starts in the source, and the byte there is its opening delimiter. For AB'A' the
                // mark is reached with AB rebuilt, and text[2] is the quote.
                const char quote = text[rebuilt.size()];
                rebuilt += quote;
                for (char k : constants.content(piece)) {
                    rebuilt += k;
                    // The contents hold a doubled delimiter once, so it is doubled again here; a
                    // quote of the other sort stays single.
                    if (k == quote)
                        rebuilt += k;
                }
                // If rebuilt is already as long as text, the constant ran unclosed to the end, and
                // a closer would be one byte too many.
                if (rebuilt.size() < text.size())
                    rebuilt += quote;
            }
            ++piece;
        }
        EXPECT_EQ(rebuilt, text);
        const std::string written = unmasked(masked, constants);
        EXPECT_EQ(written.size(), unmaskedSize(masked, constants)) << text;
    }
}

TEST(WholeWords, FindAndReplace) {
    // RECALL holds the same letters at position 2, but the whole word begins at 7.
    EXPECT_EQ(findWholeWord("RECALL CALL", "CALL", LetterCase::Exact), 7u);
    // Underscore, dollar sign and digit count as parts of a word, so none of the three is a match.
    EXPECT_EQ(findWholeWord("X_CALL CALL$ CALL1", "CALL", LetterCase::Exact), std::string::npos);
    EXPECT_EQ(findWholeWord("(call)", "CALL", LetterCase::Ignored), 1u);
    std::string text = "IF (DIFF) IF";
    EXPECT_TRUE(replaceWholeWords(text, "if", "x", LetterCase::Ignored));
    EXPECT_EQ(text, "x (DIFF) x");
    text = "A A A";
    EXPECT_TRUE(replaceFirstWholeWord(text, "A", "BB", LetterCase::Exact));
    EXPECT_EQ(text, "BB A A");
    EXPECT_FALSE(replaceWholeWords(text, "C", "D", LetterCase::Exact));
    // Counts both words and the blanks between them, 2 + 2 + 2, but not the blank that follows.
    EXPECT_EQ(leadingWordsLength("GO  TO 10", "GO", "TO"), 6u);
    EXPECT_EQ(leadingWordsLength("GOTO 10", "go", "to"), 4u);
    EXPECT_EQ(leadingWordsLength("GO 10", "GO", "TO"), 0u);
    // Unlike the whole-word search, this accepts a keyword run together with what comes after it.
    EXPECT_EQ(leadingWordsLength("CALLX", "CALL"), 4u);
}

TEST(StatementKeyword, TwoWordKeywordsWithAnyWhiteSpace) {
    using K = StatementKind;
    // The white space between the words may be a tab or missing. After DO and a label, the
    // parenthesis decides: DO 10 WHILE (X) is a loop on a condition, while DO 10 WHILE = 1, N
    // counts with a variable named WHILE.
    const struct {
        const char* text;
        StatementKind kind;
    } cases[] = {
        {"ELSE IF (A) THEN", K::ElseIf},
        {"ELSE  IF (A) THEN", K::ElseIf},
        {"else\tif(a)then", K::ElseIf},
        {"END  IF", K::EndIf},
        {"END  DO", K::EndDo},
        {"GO  TO 10", K::Goto},
        {"DO WHILE (X)", K::DoWhile},
        {"DOWHILE (X)", K::DoWhile},
        {"DO  WHILE(X)", K::DoWhile},
        {"DO 10 WHILE (X)", K::DoWhile},
        {"DO 10, WHILE (X)", K::DoWhile},
        {"DO10WHILE(X)", K::DoWhile},
        {"DO 10 WHILE = 1, N", K::Other},
        {"DO 10 I = 1, N", K::Other},
        {"ELSE", K::Other},
        {"END", K::Other},
        {"GO 10", K::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(twoWordKeywordKind(c.text), c.kind) << c.text;
    // The head ends with WHILE, before the blank: 2 + 1 + 2 + 1 + 5 = 11.
    EXPECT_EQ(doWhileHeadLength("DO 10 WHILE (X)"), 11u);
    EXPECT_EQ(doWhileLabel("DO 10 WHILE (X)"), "10");
    EXPECT_EQ(doWhileLabel("DO WHILE (X)"), "");
}

TEST(StatementKeyword, ThenOnlyAfterTheConditionsGroup) {
    // THEN may have blanks inside it, but it must be all that follows the condition's group.
    // ATHENA = 1 and THENA = 1 are therefore assignments and stay whole.
    const struct {
        const char* text;
        bool then;
        const char* removed;
    } cases[] = {
        {"IF (X) THEN", true, "IF (X) "},
        {"IF(X)THEN", true, "IF(X)"},
        {"IF ((A) .AND. F(B)) then", true, "IF ((A) .AND. F(B)) "},
        {"IF (X) T HEN", true, "IF (X) "},
        {"IF (X) ATHENA = 1", false, "IF (X) ATHENA = 1"},
        {"IF (X) THENA = 1", false, "IF (X) THENA = 1"},
        {"IF (XTHEN) Y = 1", false, "IF (XTHEN) Y = 1"},
        {"IF (X", false, "IF (X"},
        {"IF X THEN", false, "IF X THEN"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thenFollowsGroup(c.text), c.then) << c.text;
        std::string text = c.text;
        EXPECT_EQ(removeThenAfterGroup(text), c.then) << c.text;
        EXPECT_EQ(text, c.removed);
    }
    // This is the position of the closing parenthesis itself, not the one after it.
    EXPECT_EQ(firstGroupEnd("F(A(1), B) + G(C)"), 9u);
}

TEST(StatementKeyword, OnlyTheLeadingKeywordChanges) {
    std::string text = "IF (DIFF .GT. 0) THEN";
    EXPECT_TRUE(replaceLeadingKeyword(text, "IF", {}, "if"));
    EXPECT_EQ(text, "if (DIFF .GT. 0) THEN");
    text = "Else  If (A) Then";
    EXPECT_TRUE(replaceLeadingKeyword(text, "ELSE", "IF", "else if"));
    EXPECT_EQ(text, "else if (A) Then");
    text = "CALL RECALL(X)";
    EXPECT_TRUE(removeLeadingKeyword(text, "CALL"));
    // The blank after the keyword goes with it, and the CALL inside RECALL stays.
    EXPECT_EQ(text, "RECALL(X)");
    text = "go  to 100";
    EXPECT_TRUE(removeLeadingKeyword(text, "GO", "TO"));
    EXPECT_EQ(text, "100");
    text = "RETURN";
    EXPECT_FALSE(removeLeadingKeyword(text, "CALL"));
    EXPECT_EQ(text, "RETURN");
    text = "SUBROUTINE SUBROUTINES(A)";
    EXPECT_TRUE(removeSubroutineKeyword(text));
    EXPECT_EQ(text, "SUBROUTINES(A)");
    text = "RECURSIVE subroutine F(A)";
    EXPECT_TRUE(removeSubroutineKeyword(text));
    // Here only the word is taken out, so the blanks on both sides of it remain.
    EXPECT_EQ(text, "RECURSIVE  F(A)");
    text = "DO 10, WHILE (I .LT. IWHILE)";
    EXPECT_TRUE(replaceDoWhileHead(text));
    // The label and its comma go with the head, while IWHILE in the condition is left alone.
    EXPECT_EQ(text, "while (I .LT. IWHILE)");
    text = "DOWHILE(X)";
    EXPECT_TRUE(replaceDoWhileHead(text));
    EXPECT_EQ(text, "while(X)");
}

} // namespace
