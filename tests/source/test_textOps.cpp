// SPDX-License-Identifier: MIT
// The byte-text helpers: white space, integers, Latin-1 case and replacement without rescanning.
#include "source/textOps.h"

#include <gtest/gtest.h>

namespace {

// White space is exactly the bytes 9 to 13, the blank and 0xA0. 0x85 is not in the set, so
// trimming leaves both of them around the X.
TEST(TextOps, WhiteSpaceIsTheNamedSetOnly) {
    const std::string nel = "\x85X\x85";
    EXPECT_EQ(trimmedView(nel), nel);
    EXPECT_EQ(trimmedView("\xa0\t X \r\n\v\f"), "X");
    EXPECT_EQ(simplified("  A \t\t B  C "), "A B C");
    // The literal is split because a hex escape takes every hex digit after it, so an A written
    // straight after \x81 would become part of the escape.
    EXPECT_EQ(simplified("\x81"
                         "A"),
              "\x81"
              "A");
    // Where char is signed, bytes from 128 up reach isWhiteSpace as negative values, so the loop
    // also covers those.
    for (int byte = 0; byte < 256; ++byte)
        EXPECT_EQ(isWhiteSpace(char(byte)),
                  byte == ' ' || byte == 0xA0 || (byte >= 9 && byte <= 13))
            << byte;
}

// Blanks around the number and one sign are accepted, and anything else left over makes the result
// 0, as in "1.5" or "1 2". A caller cannot tell such a failure from a real zero. Values one past
// either end of the int range also give 0 and are not clamped.
TEST(TextOps, ReadInteger) {
    const struct {
        const char* text;
        int value;
    } cases[] = {{"12", 12},
                 {" -7 ", -7},
                 {"+3", 3},
                 {"", 0},
                 {"-", 0},
                 {"1.5", 0},
                 {"100 # wide", 0},
                 {"\"4\"", 0},
                 {"2147483647", 2147483647},
                 {"-2147483648", -2147483647 - 1},
                 {"2147483648", 0},
                 {"-2147483649", 0},
                 {"99999999999999999999", 0},
                 {"1 2", 0},
                 {"0x10", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(readInteger(c.text), c.value) << c.text;
}

// The case functions change their argument in place. Taking the text by value gives them a private
// string and lets a literal be passed.
std::string upper(std::string text) {
    toLatin1Upper(text);
    return text;
}
std::string lower(std::string text) {
    toLatin1Lower(text);
    return text;
}
std::string replaced(std::string text, std::string_view pattern, std::string_view replacement,
                     LetterCase letterCase) {
    replaceAll(text, pattern, replacement, letterCase);
    return text;
}

TEST(TextOps, Latin1CaseStaysWithinLatin1) {
    // 0xE9 moves to 0xC9, but 0xDF, 0xFF and 0xB5 stay because their capitals do not exist as
    // single Latin-1 characters. 0xF7 is the division sign and has no case.
    EXPECT_EQ(upper("abc\xe9\xdf\xff\xb5\xf7"), "ABC\xc9\xdf\xff\xb5\xf7");
    EXPECT_EQ(lower("ABC\xc9\xd7"), "abc\xe9\xd7");
    // Every byte: letters move by 32 within their block, everything else stays.
    for (int byte = 0; byte < 256; ++byte) {
        // 0xF7 and 0xD7 are signs in the middle of the letter blocks, so each range leaves one
        // out.
        const bool lowerLetter =
            (byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7);
        const bool upperLetter =
            (byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7);
        // Without the cast, a signed char holding 0xC9 would compare as -55 and not as 201.
        EXPECT_EQ((unsigned char)latin1Upper(char(byte)), lowerLetter ? byte - 32 : byte) << byte;
        EXPECT_EQ((unsigned char)latin1Lower(char(byte)), upperLetter ? byte + 32 : byte) << byte;
    }
}

TEST(TextOps, ReplaceDoesNotRescanInsertedOrJoinedText) {
    // Removing the inner "do" joins the outer d and o into a new "do", which must remain.
    EXPECT_EQ(replaced("ddoo", "do", "", LetterCase::Ignored), "do");
    EXPECT_EQ(replaced("aaaa", "aa", "a", LetterCase::Exact), "aa");
    EXPECT_EQ(replaced("CaLl x call", "call", "", LetterCase::Ignored), " x ");
    EXPECT_EQ(replaced("Call", "call", "", LetterCase::Exact), "Call");
    // The search goes on after the inserted text: "aa" becomes "xyz" and the single a left over is
    // no match.
    EXPECT_EQ(replaced("aaa", "aa", "xyz", LetterCase::Exact), "xyza");
    std::string_view pieces[4];
    // Empty pieces between separators are dropped, but a piece holding one blank counts.
    EXPECT_EQ(splitNonEmpty("==a= =b==", '=', pieces, 4), 3u);
    EXPECT_EQ(pieces[0], "a");
    EXPECT_EQ(pieces[1], " ");
    EXPECT_EQ(pieces[2], "b");
    // The result is the number of pieces found, not stored. It can exceed the capacity passed in,
    // so a caller must not use it unchecked as an array bound.
    EXPECT_EQ(splitNonEmpty("a=b=c", '=', pieces, 1), 3u);
    EXPECT_EQ(pieces[0], "a");
}


TEST(TextOps, InPlaceReplacementAndSimplifyingMatchTheCopyingForms) {
    // The rows cover replacements that are shorter, equal and longer than the pattern. "ELSEIF" to
    // "else if" grows from 6 to 7 characters, so the text cannot simply be compacted towards the
    // front.
    const struct {
        const char* text;
        const char* pattern;
        const char* replacement;
        bool ignoreCase;
        const char* expected;
    } cases[] = {
        {"IF (A) IF", "IF", "if", false, "if (A) if"},
        {"a.EQ.b.eq.c", ".EQ.", "==", true, "a==b==c"},
        {"thenTHENthen x", "then", "", true, " x"},
        {"xxxx", "xx", "y", false, "yy"},
        {"abc", "abc", "", false, ""},
        {"ELSEIF", "ELSEIF", "else if", true, "else if"},
        {"no match", "zz", "", false, "no match"},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const std::string copy = text; // a copy must stay as it was
        replaceAll(text, c.pattern, c.replacement,
                   c.ignoreCase ? LetterCase::Ignored : LetterCase::Exact);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(copy, c.text);
    }
    const struct {
        const char* text;
        const char* simplified;
    } simplifyCases[] = {{"  A \t\t B  C ", "A B C"},
                         {"A B", "A B"},
                         {"", ""},
                         {"   ", ""},
                         {"A  B", "A B"},
                         {" A", "A"},
                         {"A ", "A"},
                         {"\xa0X\x85", "X\x85"}};
    // Both forms are held to the same expected text, so a change to one that is not made in the
    // other fails here.
    for (const auto& c : simplifyCases) {
        std::string inPlace = c.text;
        simplifyInPlace(inPlace);
        EXPECT_EQ(inPlace, c.simplified) << c.text;
        EXPECT_EQ(simplified(c.text), c.simplified) << c.text;
    }
}

} // namespace
