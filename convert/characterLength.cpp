// SPDX-License-Identifier: MIT
// CHARACTER lengths moved from the type and the declarators into each declarator's last bound.
#include "convert/characterLength.h"

#include "source/textOps.h"
#include "syntax/listItems.h"
#include "syntax/unitHeader.h"
#include "syntax/wholeWords.h"

namespace {

constexpr std::string_view characterKeyword = "CHARACTER";
constexpr std::size_t none = std::string_view::npos;

struct Length {
    bool given = false;
    bool assumed = false;  // «*(*)»
    std::string_view text; // digits, or the inside of the group as written
};

// Reads a length after its «*», from i; i moves past it. False when none can be read there.
bool readLength(std::string_view text, std::size_t& i, Length& length) {
    std::size_t j = skipWhiteSpace(text, i);
    if (j < text.size() && isAsciiDigit(text[j])) {
        const std::size_t begin = j;
        while (j < text.size() && isAsciiDigit(text[j]))
            ++j;
        length = {true, false, text.substr(begin, j - begin)};
        i = j;
        return true;
    }
    if (j < text.size() && text[j] == '(') {
        const std::size_t close = closingParenthesis(text, j);
        if (close == none)
            return false;
        const std::string_view inside = text.substr(j + 1, close - j - 1);
        length = {true, trimmedView(inside) == "*", inside};
        i = close + 1;
        return true;
    }
    return false;
}

// Bounds in brackets, as every declaration writes them.
void appendBounds(std::string& out, std::string_view bounds) {
    for (char c : bounds)
        out += c == '(' ? '[' : c == ')' ? ']' : c;
}

// One declarator «NAME(BOUNDS)*LENGTH rest» appended in its C form; false when it does not read.
bool appendDeclarator(std::string_view item, const Length& statementLength, std::string& out,
                      bool& anyLength) {
    std::size_t i = 0;
    while (i < item.size() && isNameByte(item[i]))
        ++i;
    if (i == 0)
        return false;
    const std::string_view name = item.substr(0, i);
    std::string_view bounds;
    const auto takeBounds = [&] {
        const std::size_t j = skipWhiteSpace(item, i);
        if (!bounds.empty() || j >= item.size() || item[j] != '(')
            return true;
        const std::size_t close = closingParenthesis(item, j);
        if (close == none)
            return false;
        bounds = item.substr(j, close + 1 - j);
        i = close + 1;
        return true;
    };
    if (!takeBounds())
        return false;
    Length length = statementLength;
    i = skipWhiteSpace(item, i);
    if (i < item.size() && item[i] == '*') {
        ++i;
        if (!readLength(item, i, length))
            return false;
        // Bounds written after the length are still bounds, and still come first.
        if (!takeBounds())
            return false;
    }
    const std::string_view rest = trimmedView(item.substr(i));
    // Anything but an initial value after the declarator is no declaration this rule knows.
    if (!rest.empty() && rest[0] != '/')
        return false;
    anyLength = anyLength || length.given;
    if (length.assumed)
        out += '*';
    out.append(name);
    appendBounds(out, bounds);
    if (length.given && !length.assumed) {
        out += '[';
        out.append(length.text);
        out += ']';
    }
    if (!rest.empty()) {
        out += ' ';
        appendBounds(out, rest);
    }
    return true;
}

} // namespace

bool characterLengthsAsBounds(std::string_view declaration, std::string& out) {
    if (!startsWithFold(declaration, characterKeyword) ||
        readUnitHeader(declaration).kind == StatementKind::Function)
        return false;
    std::size_t i = skipWhiteSpace(declaration, characterKeyword.size());
    Length statementLength;
    if (i < declaration.size() && declaration[i] == '*') {
        ++i;
        if (!readLength(declaration, i, statementLength))
            return false;
        i = skipWhiteSpace(declaration, i);
        if (i < declaration.size() && declaration[i] == ',')
            i = skipWhiteSpace(declaration, i + 1);
    }
    if (declaration.substr(i, 2) == "::")
        i = skipWhiteSpace(declaration, i + 2);

    std::string result(declaration.substr(0, characterKeyword.size()));
    result += ' ';
    bool anyLength = false;
    bool first = true;
    ListItems items(declaration.substr(i));
    std::string_view item;
    while (items.next(item)) {
        if (!first)
            result += ", ";
        first = false;
        if (!appendDeclarator(trimmedView(item), statementLength, result, anyLength))
            return false;
    }
    if (!anyLength)
        return false;
    out.swap(result);
    return true;
}
