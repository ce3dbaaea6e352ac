// SPDX-License-Identifier: MIT
// The condition group and the THEN of IF and ELSE IF statements.
#include "convert/ifConditions.h"

#include "convert/rewriteTables.h"
#include "source/quotes.h"
#include "source/textOps.h"

namespace {

constexpr std::string_view thenWord = "THEN";

} // namespace

std::size_t firstGroupEnd(std::string_view text) {
    constexpr std::size_t none = std::string_view::npos;
    std::size_t i = text.find('(');
    if (i == none)
        return none;
    int depth = 0;
    for (const std::size_t n = text.size(); i < n; ++i) {
        const char c = text[i];
        if (isQuote(c)) {
            i = closingQuote(text, i);
            if (i == none)
                return none;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
    }
    return none;
}

bool isThen(std::string_view text) {
    std::size_t matched = 0;
    for (char c : text) {
        if (isWhiteSpace(c))
            continue;
        if (matched == thenWord.size() || foldAscii(c) != thenWord[matched])
            return false;
        ++matched;
    }
    return matched == thenWord.size();
}

void removeFinalThen(std::string& text) {
    std::size_t wanted = thenWord.size();
    for (std::size_t i = text.size(); i-- > 0 && wanted > 0;) {
        const char c = text[i];
        if (isWhiteSpace(c))
            continue;
        if (foldAscii(c) != thenWord[wanted - 1])
            return;
        if (--wanted == 0)
            text.resize(i);
    }
}

void convertCondition(std::string& text) {
    replaceAll(text, "IF", "if", LetterCase::Exact);
    convertLogicalOperators(text);
    simplifyInPlace(text);
}

// Runs a rule on a text of its own and returns what the rule made of it.
