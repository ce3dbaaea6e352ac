// SPDX-License-Identifier: MIT
// Label lines, arithmetic IF and computed GO TO written as C++ statements.
#include "convert/cxxFormsJumps.h"

#include "convert/blockStack.h"
#include "convert/rewriteTables.h"
#include "source/textOps.h"
#include "syntax/listItems.h"

#include <vector>

namespace {

// Doubles as the "up to the end" count for substr when a list has no further comma.
constexpr std::size_t none = std::string_view::npos;

// Moves i past the word when the text holds it there, letter case ignored.
bool takeWord(std::string_view text, std::size_t& i, std::string_view word) {
    // i must not exceed the text size, since substr throws beyond it. On a mismatch i keeps its
    // value.
    if (!startsWithFold(text.substr(i), word))
        return false;
    i += word.size();
    return true;
}

// The labels of a comma list, each trimmed; empty when any item is no label.
std::vector<std::string_view> labelList(std::string_view list) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> labels;
    for (std::size_t begin = 0;;) {
        const std::size_t comma = list.find(',', begin);
        const std::string_view label =
            trimmedView(list.substr(begin, comma == none ? none : comma - begin));
        if (!isAllDigits(label))
            return {};
        labels.push_back(label);
        if (comma == none)
            return labels;
        begin = comma + 1;
    }
}

// The parenthesized group that begins after white space at i: its "(" and matching ")"
// positions, or false when none stands there or it is not closed.
bool groupAfter(std::string_view code, std::size_t i, std::size_t& open, std::size_t& close) {
    open = skipWhiteSpace(code, i);
    if (open >= code.size() || code[open] != '(')
        return false;
    close = closingParenthesis(code, open);
    return close != none;
}

// The statement end comes from jump, so the " else " that appendTest adds follows a complete goto.
void appendJump(std::string& text, const JumpSpelling& jump, std::string_view label) {
    text.append("goto ").append(jump.gotoLabel).append(label).append(jump.endOfStatement);
}

// "if ( E op 0 ) goto L; else " for the conditions of an arithmetic IF.
void appendTest(std::string& text, std::string_view condition, std::string_view relation,
                const JumpSpelling& jump, std::string_view label) {
    // Leaves the text open after "else", so the caller must append another test or a final jump.
    text.append("if ( ").append(condition).append(" ").append(relation).append(" 0 ) ");
    appendJump(text, jump, label);
    text.append(" else ");
}

} // namespace

// Cheap checks come first, and text is built once the keyword, the closed group and exactly three
// labels are found. The label comparisons then choose the fewest tests that still tell the
// different targets apart.
std::optional<std::string> arithmeticIfForm(std::string_view code, const JumpSpelling& jump,
                                            ArithmeticIfValue value) {
    std::size_t i = 0;
    if (!takeWord(code, i, "if"))
        return std::nullopt;
    std::size_t open = 0;
    std::size_t close = 0;
    if (!groupAfter(code, i, open, close))
        return std::nullopt;
    // Most IF statements are no arithmetic IF: a label must follow the condition.
    const std::size_t first = skipWhiteSpace(code, close + 1);
    // "IF (A) B = 1" leaves here, before a label vector is built.
    if (first >= code.size() || code[first] < '0' || code[first] > '9')
        return std::nullopt;
    const std::vector<std::string_view> labels = labelList(code.substr(close + 1));
    if (labels.size() != 3)
        return std::nullopt;
    // A copy, because the operators are converted in place while code is a read-only view.
    std::string condition(trimmedView(code.substr(open + 1, close - open - 1)));
    convertLogicalOperators(condition);

    const std::string_view negative = labels[0], zero = labels[1], positive = labels[2];
    std::string text;
    const bool once = value == ArithmeticIfValue::ReadOnce;
    // Must come before the pair comparisons, which would also hold for three equal labels and
    // write a needless test.
    if (labelsEqual(negative, zero) && labelsEqual(zero, positive)) {
        // No test reads the expression here, so the cast to void keeps it evaluated, with the
        // effects of a function it calls.
        if (once)
            text.append("static_cast<void>( ").append(condition).append(" ); ");
        appendJump(text, jump, negative);
    } else if (labelsEqual(zero, positive)) {
        // Zero and positive share a target: labels 10, 20, 20 need just "< 0" for 10, and the else
        // goes to 20.
        appendTest(text, condition, "<", jump, negative);
        appendJump(text, jump, zero);
    } else if (labelsEqual(negative, zero)) {
        // Labels 10, 10, 20 put zero on the negative side, hence "<=". Like the other two-target
        // forms, this reads the expression once whatever the value mode.
        appendTest(text, condition, "<=", jump, negative);
        appendJump(text, jump, positive);
    } else if (labelsEqual(negative, positive)) {
        // With labels 10, 20, 10 the sign does not matter: zero goes to 20 and the rest to 10.
        appendTest(text, condition, "==", jump, zero);
        appendJump(text, jump, negative);
    } else if (once) {
        // The declaration goes in as the condition of the first test, ahead of "< 0". A name
        // declared in an if initializer stays in scope through its else branches, so the second
        // test can read it.
        std::string kept = "const auto ";
        kept.append(arithmeticIfValueName).append(" = ").append(condition).append("; ");
        kept.append(arithmeticIfValueName);
        appendTest(text, kept, "<", jump, negative);
        appendTest(text, arithmeticIfValueName, "==", jump, zero);
        appendJump(text, jump, positive);
    } else {
        appendTest(text, condition, "<", jump, negative);
        appendTest(text, condition, "==", jump, zero);
        appendJump(text, jump, positive);
    }
    return text;
}

// White space between the two words is optional, so GOTO and GO TO both match. A plain GO TO 10 is
// turned away because no group follows.
std::optional<std::string> computedGotoForm(std::string_view code, const JumpSpelling& jump) {
    std::size_t i = 0;
    if (!takeWord(code, i, "go"))
        return std::nullopt;
    i = skipWhiteSpace(code, i);
    if (!takeWord(code, i, "to"))
        return std::nullopt;
    std::size_t open = 0;
    std::size_t close = 0;
    if (!groupAfter(code, i, open, close))
        return std::nullopt;
    const std::vector<std::string_view> labels = labelList(code.substr(open + 1, close - open - 1));
    // The comma before the selector is optional: "(10, 20), K" and "(10, 20) K" both give K.
    std::size_t rest = skipWhiteSpace(code, close + 1);
    if (rest < code.size() && code[rest] == ',')
        ++rest;
    const std::string_view selector = trimmedView(code.substr(rest));
    if (labels.empty() || selector.empty())
        return std::nullopt;

    std::string text = "switch ( ";
    text.append(selector).append(" ) {");
    // Case values are positions in the list, counted from 1, not labels. For (10, 20, 10) cases 1
    // and 3 both jump to 10, and a repeated label causes no duplicate case.
    for (std::size_t k = 0; k < labels.size(); ++k) {
        text.append(" case ").append(std::to_string(k + 1)).append(": ");
        appendJump(text, jump, labels[k]);
    }
    // There is no default case: a selector below 1 or above the label count runs on to the
    // statement after the switch, as in FORTRAN.
    text.append(" }");
    return text;
}
