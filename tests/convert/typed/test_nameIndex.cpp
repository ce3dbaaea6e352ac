// SPDX-License-Identifier: MIT
// The table of a unit's names: every name added is found at its place after the table grows,
// a name added twice keeps its first place, and names that differ only in length or in one
// letter are told apart.
#include "convert/typed/nameIndex.h"

#include <gtest/gtest.h>

#include <string>

TEST(TypedNameIndex, FindsEveryNameAtItsPlaceAcrossGrowth) {
    TypedNameIndex index;
    EXPECT_EQ(index.find("A"), index.end());
    // Enough names to grow the table several times, with names that are prefixes of others.
    for (std::size_t i = 0; i < 300; ++i)
        EXPECT_TRUE(index.emplace("N" + std::to_string(i), i));
    EXPECT_EQ(index.size(), 300u);
    for (std::size_t i = 0; i < 300; ++i) {
        const auto found = index.find("N" + std::to_string(i));
        ASSERT_NE(found, index.end());
        EXPECT_EQ(found->second, i);
    }
    for (const char* absent : {"N", "N300", "N-1", "n1", "N01", ""})
        EXPECT_EQ(index.count(absent), 0u) << absent;
}

TEST(TypedNameIndex, TheFirstPlaceOfANameStays) {
    TypedNameIndex index;
    index.reserve(4);
    EXPECT_TRUE(index.emplace("ALPHA", 3));
    EXPECT_FALSE(index.emplace("ALPHA", 7));
    EXPECT_EQ(index.find("ALPHA")->second, 3u);
    index["BETA"] = 5;
    index["ALPHA"] = 1;
    EXPECT_EQ(index.find("ALPHA")->second, 1u);
    EXPECT_EQ(index.find("BETA")->second, 5u);
    EXPECT_EQ(index.size(), 2u);
}
