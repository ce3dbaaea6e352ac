// SPDX-License-Identifier: MIT
// The text layer on its own: constants masked and written back as C++ literals, whole-word
// rewrites, keywords where they stand, DO heads, cut positions, comment text and label lines.
#include "convert/loopHead.h"
#include "convert/commentLine.h"
#include "emit/lineCut.h"
#include "emit/spacedText.h"
#include "source/lineFields.h"
#include "syntax/maskedText.h"
#include "syntax/statementKeyword.h"
#include "syntax/wholeWords.h"
#include "syntax/wordRewriting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Serves the tables where one text gives one result. Rows that carry more, such as the contents of
// the masked pieces or a statement kind, use a struct local to their test.
struct TextCase {
    std::string input;
    std::string expected;
};

// The masked text, with each mark shown as "@" for readable cases.
std::string shownMasked(std::string text, MaskedConstants& constants) {
    // The text is a copy and is masked in place, while the constants belong to the caller, who
    // reads their contents after this returns.
    maskConstants(text, constants);
    for (char& c : text) {
        // The mark is the unprintable byte 0x01. Table rows must hold no "@" of their own, since
        // it could not be told from a mark in the result.
        if (c == constantMark)
            c = '@';
    }
    return text;
}

// Not an identity: constants come back in C++ form, with double quotes and escapes, so 'IT''S'
// returns as "IT'S" and 'C:\DIR' comes back with its backslash doubled.
std::string roundTrip(std::string text) {
    MaskedConstants constants;
    maskConstants(text, constants);
    return unmasked(text, constants);
}

TEST(MaskedText, ConstantsBecomeMarksAndComeBackAsLiterals) {
    // The contents are the decoded values, with a doubled delimiter halved and no C++ escape added
    // yet; escaping shows only in the written text. A mark byte counts as a piece too, so it needs
    // an entry of its own in the contents.
    struct Case {
        std::string input;
        std::string masked;
        std::vector<std::string> contents;
        std::string written;
    };
    // The two SAY "HI" rows start from different delimiters but must meet in the same content and
    // the same literal: the delimiter of the source leaves no trace once the constant is masked.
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
        // An assertion that ends the test here, because the loop below indexes both lists by the
        // same number and a shorter list of pieces would be read past its end.
        ASSERT_EQ(constants.size(), c.contents.size()) << c.input;
        for (std::size_t i = 0; i < c.contents.size(); ++i)
            EXPECT_EQ(constants.content(i), c.contents[i]) << c.input;
        EXPECT_EQ(roundTrip(c.input), c.written) << c.input;
        std::string masked = c.input;
        // The constants are still filled from the first masking. The count of marks below matches
        // only if a second call replaces the old pieces instead of adding to them.
        maskConstants(masked, constants);
        // The size must include the quotes and escapes. For 'C:\DIR' that is 6 characters, 1 more
        // for the doubled backslash and 2 quotes, so 9 in place of the single mark.
        EXPECT_EQ(unmaskedSize(masked, constants), c.written.size()) << c.input;
        EXPECT_EQ(countMarks(masked), constants.size()) << c.input;
    }
}

TEST(MaskedText, PiecesAreWrittenFromAnyStartAndSurplusMarksStay) {
    std::string text = "A('X') = 'Y'";
    MaskedConstants constants;
    maskConstants(text, constants);
    // The slices used below are typed by hand from this masked text, so the test stops if the text
    // is not exactly this.
    ASSERT_EQ(text, "A(\x01) = \x01");
    std::string out;
    // Without a start the pieces are taken from the first. The return value is the index of the
    // next unused piece, here 1, and it lets a text be written in several parts.
    const std::size_t next = appendUnmasked(out, "A(\x01)", constants);
    EXPECT_EQ(out, "A(\"X\")");
    out.clear();
    // Passing the index on makes this mark take 'Y'; starting again from the first piece would
    // write "X" a second time. The result 2 says that both pieces are used up.
    EXPECT_EQ(appendUnmasked(out, " = \x01", constants, next), 2u);
    EXPECT_EQ(out, " = \"Y\"");
    // A rule that wrote a mark of its own cannot lose it.
    EXPECT_EQ(unmasked("\x01\x01\x01", constants), "\"X\"\"Y\"\x01");
}

// Outside the marks, the masked text is the source byte for byte: nothing but constants moved.
TEST(MaskedText, RandomTextsKeepTheirCodeAndConstants) {
    // The seed is fixed and the generator's sequence is set by the standard, so a text that fails
    // turns up again in the next run.
    std::mt19937 random(24);
    // Rich in delimiters, so that short texts often hold doubled, mixed and unterminated quotes.
    // The mark byte and the backslash are there because masking and escaping treat them specially.
    const std::string alphabet = "AB (),'\"\x01\\.";
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Lengths run from 0 to 23, so the empty text is tried as well.
        const int length = int(random() % 24);
        for (int i = 0; i < length; ++i)
            text += alphabet[random() % alphabet.size()];
        std::string masked = text;
        MaskedConstants constants;
        maskConstants(masked, constants);
        // The rebuilding below takes one piece for each mark, so a differing count has to stop the
        // test before a piece is asked for that does not exist.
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
            // A mark byte from the source has no delimiters around it, so it is put back bare and
            // must not go through the quoting branch.
            if (constants.kind(piece) == MaskedPiece::MarkByte) {
                rebuilt += constantMark;
            } else {
                // What is rebuilt so far should equal the start of the source, so its length is
                // the place where this constant opens, and the character there is the delimiter
                // that masking dropped. For A'B' the rebuilt text is "A" at the mark, and index 1
                // holds the quote.
                const char quote = text[rebuilt.size()];
                rebuilt += quote;
                for (char k : constants.content(piece)) {
                    rebuilt += k;
                    // Only the constant's own delimiter was doubled in the source; a quote of the
                    // other kind stood once and is written once.
                    if (k == quote)
                        rebuilt += k;
                }
                // An unterminated constant has already used up the source at this point, so
                // nothing closes it. For 'ABC'' the content is ABC', and the opening quote, ABC
                // and the doubled quote make up all 6 characters.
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

// The output starts with five characters of its own to show that the function appends. If it
// cleared the output first, cutting five characters off would damage the result and the comparison
// would fail.
std::string spacedUnmasked(std::string indent, std::string text) {
    MaskedConstants constants;
    maskConstants(text, constants);
    std::string out = "kept:";
    appendSpacedUnmasked(out, indent, text, constants);
    return out.substr(5);
}

// The last row splits "()" between indent and text. It must still come out without blanks, so the
// spacing has to look across the seam between the two.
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
        // At either end of the text a letter stands in for the missing neighbour, so a bracket
        // there still gets its blank: "(" alone becomes "( " and ")" alone becomes " )".
        const char previous = i > 0 ? text[i - 1] : 'x';
        const char next = i + 1 < text.size() ? text[i + 1] : 'x';
        if (c == '(' || c == ',') {
            out += c;
            if (next != ' ')
                out += ' ';
        } else if (c == ')') {
            // The neighbour comes from the input and not from the output, so "()" gets a blank
            // from both brackets and passes through "(  )". In "( )" both brackets see the blank
            // that is there, and nothing is added.
            if (previous != ' ')
                out += ' ';
            out += c;
        } else {
            out += c;
        }
    }
    std::string result;
    for (std::size_t i = 0; i < out.size();) {
        // Exactly two blanks are matched. That turns "()" back into itself after the first pass,
        // while "( )" from the source keeps its single blank.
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
        // Spacing comes first and unmasking last. The other way round, commas and brackets inside
        // constants would be spaced too. The indent is joined on before spacing, as in the split
        // "()" case above.
        EXPECT_EQ(out, unmasked(referenceSpacing(indent + masked), constants)) << text;
    }
}

TEST(WholeWords, FindAndReplace) {
    // The CALL at index 2 is the tail of RECALL and is passed over; the one at index 7 stands
    // alone.
    EXPECT_EQ(findWholeWord("RECALL CALL", "CALL", LetterCase::Exact), 7u);
    // Underscore, dollar sign and digit count as parts of a name, so none of these three is a
    // whole word.
    EXPECT_EQ(findWholeWord("X_CALL CALL$ CALL1", "CALL", LetterCase::Exact), std::string::npos);
    EXPECT_EQ(findWholeWord("(call)", "CALL", LetterCase::Ignored), 1u);
    std::string text = "IF (DIFF) IF";
    EXPECT_TRUE(replaceWholeWords(text, "if", "x", LetterCase::Ignored));
    EXPECT_EQ(text, "x (DIFF) x");
    text = "A A A";
    EXPECT_TRUE(replaceFirstWholeWord(text, "A", "BB", LetterCase::Exact));
    EXPECT_EQ(text, "BB A A");
    EXPECT_FALSE(replaceWholeWords(text, "C", "D", LetterCase::Exact));
    // The length covers both words and any blanks between them, 6 for "GO  TO" and 4 for "GOTO",
    // and is 0 when the second word is missing.
    EXPECT_EQ(leadingWordsLength("GO  TO 10", "GO", "TO"), 6u);
    EXPECT_EQ(leadingWordsLength("GOTO 10", "go", "to"), 4u);
    EXPECT_EQ(leadingWordsLength("GO 10", "GO", "TO"), 0u);
    // No end of word is asked for after the match, so a length above 0 does not prove that the
    // keyword stands alone.
    EXPECT_EQ(leadingWordsLength("CALLX", "CALL"), 4u);
}

// This wrapper and the three after it take a copy, so that a rewriter working in place can be used
// inside an expectation.
std::string operators(std::string text) {
    convertOperatorWords(text);
    return text;
}
std::string typesToC(std::string text) {
    convertTypeWords(text, TypeNames::ToC);
    return text;
}
std::string typesDeleted(std::string text) {
    convertTypeWords(text, TypeNames::Deleted);
    return text;
}
std::string escaped(std::string text) {
    escapeReservedWords(text);
    return text;
}

TEST(WordRewriting, OperatorWords) {
    // A matched operator takes both its dots. In A.EQ.NE.B the dot after EQ is used up, so NE has
    // none in front and stays, while in A.B.AND.C the dot after B is still free to open .AND. for
    // the next match.
    const TextCase cases[] = {
        {"A.EQ.B", "A==B"},
        {"A .EQ. B", "A == B"},
        {"N.LT.0", "N<0"},
        {"I.LT.N.AND.J.LE.M", "I<N&&J<=M"},
        {".NOT.FLAG", "!FLAG"},
        {"X.and..true.", "X&&TRUE"},
        {"X.GE.1.E5", "X>=1.E5"},
        {"A.EQV.B .neqv. C", "A==B != C"},
        {"A.XOR.B", "A.XOR.B"},
        // The dot that ends a word that is no operator may begin one.
        {"A.B.AND.C", "A.B&&C"},
        {"A.EQ.NE.B", "A==NE.B"},
        {"X.EQ.1.AND.Y", "X==1&&Y"},
        {"F = .FALSE.", "F = FALSE"},
        {"...", "..."},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(operators(c.input), c.expected) << c.input;
}

TEST(WordRewriting, TypeNamesAsWholeWords) {
    // Longer names must win over shorter ones: reading REAL first in REAL*8 would leave "float*8".
    // INTEGER*8 has no type of its own here, so only INTEGER is replaced and "*8" stays behind.
    const TextCase cases[] = {
        {"INTEGER I, J", "int I, J"},
        {"integer*2 k", "short k"},
        {"LOGICAL*1 L", "char L"},
        {"REAL*16 Q", "long double Q"},
        {"REAL*8 X", "double X"},
        {"DOUBLE PRECISION D", "double D"},
        {"DOUBLEPRECISION D", "double D"},
        {"INTEGER*8 K", "int*8 K"},
        {"CHARACTER*20 NAME", "char*20 NAME"},
        {"X = REAL (I)", "X = float (I)"},
        {"X = 2*REAL(I)+REAL(J)", "X = 2*float(I)+float(J)"},
        // Names that hold a type name stay.
        {"REALPART = 1", "REALPART = 1"},
        {"NBYTES = 2", "NBYTES = 2"},
        {"X = XREAL(I) + REAL_1 + REAL$ + R2REAL", "X = XREAL(I) + REAL_1 + REAL$ + R2REAL"},
        {"INTEGERS = 1", "INTEGERS = 1"},
        // A type name inserted is not read again together with the text after it.
        {"REAL*8 PRECISION", "double PRECISION"},
        {"", ""},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(typesToC(c.input), c.expected) << c.input;
    // Deleting takes the type name alone; the blank after it stays, as does the "*8" of a length
    // that is not part of a known name.
    EXPECT_EQ(typesDeleted("REAL*8 X"), " X");
    EXPECT_EQ(typesDeleted("INTEGER*8 K"), "*8 K");
    EXPECT_EQ(typesDeleted("INTEGERS"), "INTEGERS");
}

TEST(WordRewriting, ReservedWordsEscapedAsWholeWords) {
    // Words are escaped by writing them in capitals. Matching is exact in case, since C++ reserves
    // only the lower-case spelling, so INT and Int are left as they are.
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

TEST(StatementKeyword, TwoWordKeywordsWithAnyWhiteSpace) {
    using K = StatementKind;
    // An opening bracket after WHILE decides between the two readings of DO 10 WHILE: with it the
    // line is a DO WHILE, while "WHILE = 1, N" is a counted loop whose variable is called WHILE.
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
    // The head ends with the E of WHILE: "DO 10 WHILE" has 11 characters, and the blank and the
    // condition after it are not counted.
    EXPECT_EQ(doWhileHeadLength("DO 10 WHILE (X)"), 11u);
    EXPECT_EQ(doWhileLabel("DO 10 WHILE (X)"), "10");
    EXPECT_EQ(doWhileLabel("DO WHILE (X)"), "");
}

TEST(StatementKeyword, ThenOnlyAfterTheConditionsGroup) {
    // THEN must follow the closed group and end the statement, though blanks inside it are
    // ignored, as in "T HEN". THENA and ATHENA are names being assigned to, and the THEN in XTHEN
    // lies inside the condition.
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
        // Removal must agree with the test above it and leave the text untouched when it returns
        // false. On success the blank before THEN stays.
        EXPECT_EQ(removeThenAfterGroup(text), c.then) << c.text;
        EXPECT_EQ(text, c.removed);
    }
    // Brackets are counted, so the ")" of A(1) at index 5 does not end the group; the result is
    // the index of the matching ")" itself.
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
    // The blanks after the keyword go with it, so the text starts at the name, and the CALL inside
    // RECALL is not touched.
    EXPECT_TRUE(removeLeadingKeyword(text, "CALL"));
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
    // This keyword may stand behind a prefix. The blanks on both its sides stay in that case,
    // which gives two in a row.
    EXPECT_TRUE(removeSubroutineKeyword(text));
    EXPECT_EQ(text, "RECURSIVE  F(A)");
    text = "DO 10, WHILE (I .LT. IWHILE)";
    // The label and the comma belong to the replaced head, but the blank before the condition is
    // kept, as is the WHILE inside IWHILE.
    EXPECT_TRUE(replaceDoWhileHead(text));
    EXPECT_EQ(text, "while (I .LT. IWHILE)");
    text = "DOWHILE(X)";
    EXPECT_TRUE(replaceDoWhileHead(text));
    EXPECT_EQ(text, "while(X)");
}

struct LoopCase {
    const char* input;
    // The start drops by one. A rising loop keeps its end and turns "<=" into "<"; a falling loop
    // keeps ">=" and lowers the end too, so N, 1, -1 runs from N - 1 down to 0.
    const char* zeroBased;
    // Start and end keep their source text: +3 stays +3 here, while the zero-based form folds it
    // to 2. The step is still simplified, so +1 gives "I++" and -2 gives "I -= 2".
    const char* asWritten;
};

TEST(LoopHead, BothIndexModes) {
    // A step that is a name has no known sign, so the test picks its direction at run time. Commas
    // inside brackets do not part the bounds: MIN(N, M) is one end value. Lowering
    // -9223372036854775807 by one still fits 64 bits, but one further does not, and " - 1" is then
    // added as text.
    const LoopCase cases[] = {
        {"DO 10 I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
        {"do i=1,n", "for ( i = 0; i < n; i++ )", "for ( i = 1; i <= n; i++ )"},
        {"DO 10, I = 1, N", "for ( I = 0; I < N; I++ )", "for ( I = 1; I <= N; I++ )"},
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
    };
    for (const LoopCase& c : cases) {
        EXPECT_EQ(doLoopHead(c.input, LoopIndexing::ZeroBased, ";"), c.zeroBased) << c.input;
        EXPECT_EQ(doLoopHead(c.input, LoopIndexing::AsWritten, ";"), c.asWritten) << c.input;
    }
    // The separator is put after the start and after the test exactly as given, with a blank
    // following it. An empty one leaves just the blanks, and one that begins with a blank keeps
    // it.
    EXPECT_EQ(doLoopHead("DO 10 I = 1, N", LoopIndexing::ZeroBased, ""), "for ( I = 0 I < N I++ )");
    EXPECT_EQ(doLoopHead("DO 10 I = 5, N, -1", LoopIndexing::ZeroBased, " ;;"),
              "for ( I = 4 ;; I >= N - 1 ;; I-- )");
}

TEST(LoopHead, MinusOne) {
    // A plain integer is folded and a last "+ 1" is dropped. Otherwise " - 1" is added: in (K+1)
    // the term is inside brackets, in 1 + K it is not the last, and in 2.1 the final 1 is only the
    // tail of a longer number.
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

TEST(LineCut, NeverInsideALiteralAndNeverInsideAName) {
    // Break characters inside a literal are none.
    const std::string inLiteral =
        "  X = " + std::string(60, 'B') + " + \"(,) ) , \" + Y(1)" + std::string(30, 'C');
    const std::size_t cut = cutPosition("", inLiteral, 85);
    // The position is used as an index next, which would be out of range for noCut.
    ASSERT_NE(cut, noCut);
    EXPECT_EQ(inLiteral[cut], ')');
    // The brackets at indices 72 and 74 lie inside the literal, so the first usable one is that of
    // Y(1) at index 85.
    EXPECT_GT(cut, inLiteral.find("Y(1)"));
    // The fallback falls after the last blank at or before MaxLineLength - 5.
    const std::string names = "  CALL F(" + std::string(40, 'A') + " + " + std::string(60, 'B');
    const std::size_t fallback = cutPosition("", names, 85);
    // The returned index is that of the blank itself, here 51, the one after the plus sign. It
    // names the last character that stays on the first line.
    EXPECT_EQ(fallback, names.find(" + ") + 2);
    // Else after the first blank past that position.
    const std::string late = "  " + std::string(100, 'N') + " = 1";
    // The two leading blanks lie before the limit but are not accepted as a cut, since that would
    // leave an empty first line; the blank at index 102 is the first one after the text starts.
    EXPECT_EQ(cutPosition("", late, 85), 102u);
    // With no blank outside literals the line stays whole, and so it does for tiny lengths.
    EXPECT_EQ(cutPosition("", "  " + std::string(100, 'N'), 85), noCut);
    EXPECT_EQ(cutPosition("", "  X=\"" + std::string(100, ' ') + "\"", 85), noCut);
    // With a length of 4 the limit of five less falls below zero, which must not wrap round to a
    // huge position.
    EXPECT_EQ(cutPosition("", std::string(10, 'N') + " X", 4), noCut);
    // A quotation mark escaped inside a literal does not end it.
    const std::string escapedQuote =
        "  X = \"" + std::string(70, 'Q') + "\\\" ) , \"" + std::string(20, 'R') + " )";
    // If the escaped quotation mark ended the literal, the ")" and "," behind it would look like
    // code. The blank before the literal is the one that is left.
    EXPECT_EQ(cutPosition("", escapedQuote, 85), escapedQuote.find('=') + 1);
    // The usual cuts: the first ")" in reach, then ",", then a blank.
    const std::string usual = std::string(75, 'A') + ")" + std::string(20, 'B');
    EXPECT_EQ(cutPosition("", usual, 85), 75u);
    // The position counts from the start of the indent, so four blanks move the cut from 75 to 79.
    EXPECT_EQ(cutPosition("    ", usual, 85), 79u);
}

TEST(LineFields, CommentTextAndLabelLines) {
    // The first column is dropped whatever it holds, and then at most one blank, so "C" followed
    // by five blanks and SUM keeps four of them and its indentation survives.
    const TextCase comments[] = {
        {"CHELLO", "HELLO"}, {"*DECK X", "DECK X"}, {"C HELLO", "HELLO"}, {"C     SUM", "    SUM"},
        {"C", ""},           {"CX", "X"},           {"C ", ""},
    };
    for (const TextCase& c : comments)
        EXPECT_EQ(commentBody(c.input), c.expected) << c.input;
    EXPECT_EQ(commentLine("HELLO"), "**HELLO");
    EXPECT_EQ(commentLine("/ x"), "** / x");
    EXPECT_EQ(commentLine("A */ B */"), "**A * / B * /");
    // The star of the text follows the two of the prefix, and the blank goes between it and the
    // slash.
    EXPECT_EQ(commentLine("*/"), "*** /");
    EXPECT_EQ(commentLine(""), "**");

    // Leading blanks are allowed, but at least one digit must follow and the line must end with
    // it; a single trailing blank is enough to refuse it.
    EXPECT_TRUE(isShortLabelLine("   10"));
    EXPECT_TRUE(isShortLabelLine("7"));
    EXPECT_FALSE(isShortLabelLine("   10 "));
    EXPECT_FALSE(isShortLabelLine("  1X"));
    EXPECT_FALSE(isShortLabelLine("     "));
    EXPECT_FALSE(isShortLabelLine(""));
}

} // namespace
