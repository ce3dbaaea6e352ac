// SPDX-License-Identifier: MIT
// Cut positions of long lines: never inside a literal, never inside a name.
#include "emit/lineCut.h"

#include <gtest/gtest.h>

namespace {

TEST(LineCut, NeverInsideALiteralAndNeverInsideAName) {
    // Break characters inside a literal are none.
    const std::string inLiteral =
        "  X = " + std::string(60, 'B') + " + \"(,) ) , \" + Y(1)" + std::string(30, 'C');
    const std::size_t cut = cutPosition("", inLiteral, 85);
    ASSERT_NE(cut, noCut);
    EXPECT_EQ(inLiteral[cut], ')');
    EXPECT_GT(cut, inLiteral.find("Y(1)"));
    // The fallback falls after the last blank at or before MaxLineLength - 5.
    const std::string names = "  CALL F(" + std::string(40, 'A') + " + " + std::string(60, 'B');
    const std::size_t fallback = cutPosition("", names, 85);
    EXPECT_EQ(fallback, names.find(" + ") + 2);
    // Else after the first blank past that position.
    const std::string late = "  " + std::string(100, 'N') + " = 1";
    EXPECT_EQ(cutPosition("", late, 85), 102u);
    // With no blank outside literals the line stays whole, and so it does for tiny lengths.
    EXPECT_EQ(cutPosition("", "  " + std::string(100, 'N'), 85), noCut);
    EXPECT_EQ(cutPosition("", "  X=\"" + std::string(100, ' ') + "\"", 85), noCut);
    EXPECT_EQ(cutPosition("", std::string(10, 'N') + " X", 4), noCut);
    // A quotation mark escaped inside a literal does not end it.
    const std::string escapedQuote =
        "  X = \"" + std::string(70, 'Q') + "\\\" ) , \"" + std::string(20, 'R') + " )";
    EXPECT_EQ(cutPosition("", escapedQuote, 85), escapedQuote.find('=') + 1);
    // The usual cuts: the first ")" in reach, then ",", then a blank.
    const std::string usual = std::string(75, 'A') + ")" + std::string(20, 'B');
    EXPECT_EQ(cutPosition("", usual, 85), 75u);
    EXPECT_EQ(cutPosition("    ", usual, 85), 79u);
}

} // namespace
