// SPDX-License-Identifier: MIT
// Lists split at their outermost commas, and parenthesized groups found whole.
#include "syntax/listItems.h"

#include "source/quotes.h"

namespace {

constexpr std::size_t none = std::string_view::npos;

// Moves i past the character constant that opens at i. A doubled delimiter stands for itself
// and so needs no test of its own: it closes the constant and opens the next. A constant that
// never closes runs to the end. Text whose constants are masked holds no delimiter.
void skipConstant(std::string_view text, std::size_t& i) {
    const std::size_t close = closingQuote(text, i);
    i = close == none ? text.size() : close + 1;
}

} // namespace

bool ListItems::next(std::string_view& item) {
    if (done_)
        return false;
    const std::size_t begin = position_;
    int depth = 0;
    std::size_t i = begin;
    while (i < text_.size()) {
        const char c = text_[i];
        if (isQuote(c)) {
            skipConstant(text_, i);
            continue;
        }
        if (c == '(' || c == '[')
            ++depth;
        else if ((c == ')' || c == ']') && depth > 0)
            --depth;
        else if (c == ',' && depth == 0)
            break;
        ++i;
    }
    item = text_.substr(begin, i - begin);
    if (i >= text_.size())
        done_ = true;
    else
        position_ = i + 1;
    return true;
}

std::size_t closingParenthesis(std::string_view text, std::size_t open) {
    int depth = 0;
    std::size_t i = open;
    while (i < text.size()) {
        const char c = text[i];
        if (isQuote(c)) {
            skipConstant(text, i);
            continue;
        }
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            return i;
        }
        ++i;
    }
    return none;
}
