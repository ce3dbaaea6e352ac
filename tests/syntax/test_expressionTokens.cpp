// SPDX-License-Identifier: MIT
// Expression tokens: numbers against dotted operators, names with their qualifiers, operators in
// both spellings.
#include "syntax/expressionTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the expression tokenizer by rendering its tokens as one readable line and comparing that
// line with a written-out expectation. shown() runs readTokens and prints each token as its kind's
// name, followed by its source text in brackets unless the kind is punctuation, so a single string
// comparison covers kind, order and extent together. The other tests hand operator spellings and
// token indices straight to cOperator, isEquivalenceOperator and closingToken.
std::string shown(std::string_view text) {
    // Indexed by the numeric value of TokenKind, so the names must stay in the enumerators' order.
    static const char* const names[] = {"Name", "Integer", "Real", "Double", "Constant",
                                        "Op",   "Logical", "(",    ")",      ",",
                                        ":",    "=",       "Other"};
    std::string out;
    for (const Token& t : readTokens(text)) {
        if (!out.empty())
            out += ' ';
        out += names[int(t.kind)];
        // A range test on the enumerators: it needs the five punctuation kinds to stand side by
        // side, LeftParen first and Equals last.
        const bool punctuation = t.kind >= TokenKind::LeftParen && t.kind <= TokenKind::Equals;
        if (!punctuation) {
            out += '[';
            out.append(t.text(text));
            out += ']';
        }
    }
    return out;
}

struct TokenCase {
    const char* text;
    const char* tokens;
};

TEST(ExpressionTokens, ReadsNumbersNamesAndOperators) {
    const TokenCase cases[] = {
        {"1.EQ.2", "Integer[1] Op[.EQ.] Integer[2]"},
        {"X.lt.1.5E0", "Name[X] Op[.lt.] Real[1.5E0]"},
        {".5d-3*A", "Double[.5d-3] Op[*] Name[A]"},
        {"1.0D+0", "Double[1.0D+0]"},
        {"X1D0+2.", "Name[X1D0] Op[+] Real[2.]"},
        {"A(I,J)**2", "Name[A] ( Name[I] , Name[J] ) Op[**] Integer[2]"},
        {"std::abs(X)>=Y", "Name[std::abs] ( Name[X] ) Op[>=] Name[Y]"},
        {".NOT.L.AND..TRUE.", "Op[.NOT.] Name[L] Op[.AND.] Logical[.TRUE.]"},
        {"S(1:2)//\x01", "Name[S] ( Integer[1] : Integer[2] ) Op[//] Constant[\x01]"},
        {"I = 1", "Name[I] = Integer[1]"},
        {"1E5X", "Integer[1] Name[E5X]"},
        {"a.foo.b", "Name[a] Other[.] Name[foo] Other[.] Name[b]"},
        {"(L) .AND .( . NOT.M)", "( Name[L] ) Op[.AND .] ( Op[. NOT.] Name[M] )"},
        {"1. + X", "Real[1.] Op[+] Name[X]"},
    };
    for (const TokenCase& c : cases)
        EXPECT_EQ(shown(c.text), c.tokens) << c.text;
}

TEST(ExpressionTokens, SpellsOperatorsInC) {
    EXPECT_EQ(cOperator(".eq."), "==");
    EXPECT_EQ(cOperator(".NEQV."), "!=");
    EXPECT_EQ(cOperator(".Not."), "!");
    EXPECT_EQ(cOperator("<="), "<=");
    EXPECT_EQ(cOperator("//"), "//");
    EXPECT_EQ(cOperator(".AND ."), "&&");
    EXPECT_TRUE(isEquivalenceOperator(".eqv."));
    EXPECT_TRUE(isEquivalenceOperator(".NEQV ."));
    EXPECT_FALSE(isEquivalenceOperator(".EQ."));
    EXPECT_FALSE(isEquivalenceOperator("=="));
}

TEST(ExpressionTokens, FindsTheClosingBracket) {
    const std::vector<Token> tokens = readTokens("F(A(1),(B))+C");
    // The tokens are F ( A ( 1 ) , ( B ) ) + C, so index 1 is the outer bracket and index 10 its
    // partner.
    EXPECT_EQ(closingToken(tokens, 1), 10u);
    // Without a partner the result is the number of tokens, here 3 for F, ( and A.
    EXPECT_EQ(closingToken(readTokens("F(A"), 1), 3u);
}

} // namespace
