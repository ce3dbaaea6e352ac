// SPDX-License-Identifier: MIT
// The assignment test that keeps an assignment to a variable named like a keyword (IFLAG = 0,
// DONE = .TRUE.) from being read as that keyword's statement.
#include "syntax/assignment.h"

#include "source/quotes.h"
#include "source/textOps.h"

#include <cstring>

bool isAssignment(std::string_view text) {
    // Without any "=" the scan must fail; most keyword statements (CALL, WRITE, END, RETURN,
    // ...) have none, and one search is cheaper than the scan through their parentheses.
    if (!std::memchr(text.data(), '=', text.size()))
        return false;
    return scansAsAssignment(text);
}

bool scansAsAssignment(std::string_view text) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    if (n == 0 || !isAsciiLetter(text[0]))
        return false;
    while (i < n) {
        const char u = text[i];
        if (!(isAsciiLetter(u) || isAsciiDigit(u) || u == '_' || u == '$' || u == ' '))
            break;
        ++i;
    }
    for (int groups = 0; groups < 2 && i < n && text[i] == '('; ++groups) {
        int depth = 0;
        bool closed = false;
        while (i < n && !closed) {
            const char u = text[i];
            if (isQuote(u)) {
                i = closingQuote(text, i);
                if (i == std::string_view::npos)
                    return false;
                ++i;
                continue;
            }
            if (u == '(')
                ++depth;
            else if (u == ')' && --depth == 0)
                closed = true;
            ++i;
        }
        if (!closed)
            return false;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i >= n || text[i] != '=' || (i + 1 < n && text[i + 1] == '='))
        return false;
    int depth = 0;
    for (++i; i < n;) {
        const char u = text[i];
        if (isQuote(u)) {
            i = closingQuote(text, i);
            if (i == std::string_view::npos)
                return true;
            ++i;
            continue;
        }
        if (u == '(')
            ++depth;
        else if (u == ')')
            --depth;
        else if (u == ',' && depth <= 0)
            return false;
        ++i;
    }
    return true;
}
