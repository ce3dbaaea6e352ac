// SPDX-License-Identifier: MIT
// Comment text and label lines read from the columns of a fixed-form line.
#include "source/lineFields.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
    std::string input;
    std::string expected;
};

TEST(LineFields, CommentTextAndLabelLines) {
    const TextCase comments[] = {
        {"CHELLO", "HELLO"}, {"*DECK X", "DECK X"}, {"C HELLO", "HELLO"}, {"C     SUM", "    SUM"},
        {"C", ""},           {"CX", "X"},           {"C ", ""},
    };
    for (const TextCase& c : comments)
        EXPECT_EQ(commentBody(c.input), c.expected) << c.input;

    EXPECT_TRUE(isShortLabelLine("   10"));
    EXPECT_TRUE(isShortLabelLine("7"));
    EXPECT_FALSE(isShortLabelLine("   10 "));
    EXPECT_FALSE(isShortLabelLine("  1X"));
    EXPECT_FALSE(isShortLabelLine("     "));
    EXPECT_FALSE(isShortLabelLine(""));
}

} // namespace
