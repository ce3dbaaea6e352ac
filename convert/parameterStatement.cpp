// SPDX-License-Identifier: MIT
// PARAMETER statements split into their assignments at the commas outside parentheses.
#include "convert/parameterStatement.h"

#include "source/textOps.h"
#include "syntax/listItems.h"
#include "syntax/wholeWords.h"

namespace {

// Reads a PARAMETER statement in three steps: keyword, one enclosing pair of parentheses, then
// each list item split at its equals sign. The names and values handed out are views into the
// caller's text, so that text must outlive them.
constexpr std::string_view parameterKeyword = "PARAMETER";

bool isName(std::string_view text) {
    if (text.empty() || !isAsciiLetter(text[0]))
        return false;
    for (char c : text) {
        if (!isNameByte(c))
            return false;
    }
    return true;
}

bool readAssignment(std::string_view item, ParameterAssignment& assignment) {
    const std::size_t equals = item.find('=');
    // The first equals sign splits the item, so any later one stays in the value.
    if (equals == std::string_view::npos)
        return false;
    assignment.name = trimmedView(item.substr(0, equals));
    assignment.value = trimmedView(item.substr(equals + 1));
    return isName(assignment.name) && !assignment.value.empty();
}

} // namespace

bool readParameterAssignments(std::string_view text, std::vector<ParameterAssignment>& out) {
    out.clear();
    if (!startsWithFold(text, parameterKeyword))
        return false;
    const std::string_view rest = trimmedView(text.substr(parameterKeyword.size()));
    // The opening parenthesis must close at the very last character: "(A=1)(B=2)" is refused, as
    // is text after the list.
    if (rest.empty() || rest[0] != '(' || closingParenthesis(rest, 0) != rest.size() - 1)
        return false;
    ListItems items(rest.substr(1, rest.size() - 2));
    std::string_view item;
    while (items.next(item)) {
        ParameterAssignment assignment;
        if (!readAssignment(item, assignment)) {
            // Items read before the bad one are dropped too, so a caller never sees half a list.
            out.clear();
            return false;
        }
        out.push_back(assignment);
    }
    return true;
}

void defineLine(const ParameterAssignment& assignment, std::string& out) {
    out.assign("#define  ");
    out.append(assignment.name);
    out.append(defineValueGap, ' ');
    // The parentheses keep a value such as A+B one operand wherever the macro is expanded.
    out += '(';
    out.append(assignment.value);
    out += ')';
}
