// SPDX-License-Identifier: MIT
// Lists read at their outermost commas, and parenthesized groups found whole.
#include "syntax/listItems.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

Texts itemsOf(std::string_view text) {
    Texts items;
    ListItems reader(text);
    std::string_view item;
    while (reader.next(item))
        items.emplace_back(item);
    return items;
}

struct ItemsCase {
    const char* text;
    Texts items;
};

TEST(ListItems, SplitAtOutermostCommasOnly) {
    const ItemsCase cases[] = {
        {"A(1,2), B", {"A(1,2)", " B"}},
        {"A[1,2],B[F(3,4)]", {"A[1,2]", "B[F(3,4)]"}},
        {"F(A,(B,C)),D", {"F(A,(B,C))", "D"}},
        {"A,,B", {"A", "", "B"}},
        {"", {""}},
        // Character constants, and the byte that stands for one already taken out, are opaque.
        {"'a,b', c", {"'a,b'", " c"}},
        {"'It''s, so', X", {"'It''s, so'", " X"}},
        {"\"(,\", Y", {"\"(,\"", " Y"}},
        {"\x01, X(\x01,2)", {"\x01", " X(\x01,2)"}},
        // A constant that never closes runs to the end.
        {"'a,b", {"'a,b"}},
        // A stray closing parenthesis does not hide the commas after it.
        {"A), B", {"A)", " B"}},
    };
    for (const ItemsCase& c : cases)
        EXPECT_EQ(itemsOf(c.text), c.items) << c.text;
}

TEST(ListItems, ClosingParenthesisSkipsNestedGroupsAndConstants) {
    constexpr std::size_t none = std::string_view::npos;
    EXPECT_EQ(closingParenthesis("(A(B)C)", 0), 6u);
    EXPECT_EQ(closingParenthesis("X(Y) (Z)", 1), 3u);
    EXPECT_EQ(closingParenthesis("(')')", 0), 4u);
    EXPECT_EQ(closingParenthesis("(A", 0), none);
    EXPECT_EQ(closingParenthesis("(A(B)", 0), none);
}

} // namespace
