// SPDX-License-Identifier: MIT
// The FORTRAN type table and what is derived from it.
#include "syntax/fortranTypeTable.h"
#include "syntax/statementKind.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

TEST(FortranTypeTable, OrderAndSpelling) {
    // One DOUBLE PRECISION row now, its blank standing for any white space or none (were the
    // rows DOUBLEPRECISION and DOUBLE PRECISION, with one blank only); DOUBLE COMPLEX is written
    // in one spelling.
    ASSERT_EQ(fortranTypeTable.size(), 15u);
    EXPECT_EQ(fortranTypeTable[0], "CHARACTER");
    EXPECT_EQ(fortranTypeTable[13], "DOUBLE PRECISION");
    EXPECT_EQ(fortranTypeTable[14], "DOUBLE COMPLEX");
}

// The declaration test tries exactly the initial letters of the type names.
TEST(FortranTypeTable, InitialLettersAreThoseOfTheTable) {
    for (char c = 'A'; c <= 'Z'; ++c)
        EXPECT_EQ(isTypeNameInitial(c),
                  std::string_view("CBLIRD").find(c) != std::string_view::npos)
            << c;
}

// The classifier tries the types before the keywords. That is right only while no keyword and
// no type's first word begin one another, but for DO and DOUBLE, where the type must win.
TEST(FortranTypeTable, TypeWordsAndKeywordsDoNotOverlap) {
    for (const StatementKindRow& row : statementKindTable) {
        if (row.directive)
            continue;
        for (std::string_view keyword : row.keywords) {
            if (keyword.empty())
                continue;
            for (const TypeWords& words : typeWordTable) {
                const std::string_view type = words.first;
                const bool overlap = type.substr(0, keyword.size()) == keyword ||
                                     keyword.substr(0, type.size()) == type;
                EXPECT_EQ(overlap, keyword == "do" && type == "double") << keyword << " " << type;
            }
        }
    }
}
} // namespace
