// SPDX-License-Identifier: MIT
// Turns a counted DO statement into the head of a C for statement. The step is ignored; with
// AutoDecIndex set the loop runs from start - 1 with an exclusive end.
#include "convert/doHeader.h"

#include "convert/options.h"
#include "source/textOps.h"

#include <charconv>
#include <cstdint>

void convertDoHeader(std::string& text, std::string& scratch, const ConversionOptions& options) {
    replaceAll(text, "do", "", LetterCase::Ignored);
    std::string_view sides[2];
    const std::size_t sideCount = splitNonEmpty(text, '=', sides, 2);
    const std::string_view left = sides[0];
    const std::string_view right = sides[1];
    std::string& head = scratch;
    head.clear();
    if (sideCount >= 3 && right.find(',') != std::string_view::npos && right[0] != ',') {
        head = "for ( )";
        text.swap(head);
        return;
    }

    // The loop variable: the left side simplified, without a label before it.
    std::string_view variable = trimmedView(left);
    std::string simplifiedVariable;
    bool simple = true;
    for (std::size_t i = 0; i < variable.size() && simple; ++i)
        simple =
            !isWhiteSpace(variable[i]) || (variable[i] == ' ' && !isWhiteSpace(variable[i + 1]));
    if (!simple) {
        simplifiedVariable = simplified(variable);
        variable = simplifiedVariable;
    }
    const std::size_t blank = variable.find(' ');
    if (blank != std::string_view::npos)
        variable = variable.substr(blank + 1);

    std::string_view bounds[2];
    splitNonEmpty(right, ',', bounds, 2);
    const std::string_view start = trimmedView(bounds[0]);
    const std::string_view end = trimmedView(bounds[1]);

    head.append("for ( ").append(variable).append(" = ");
    if (options.AutoDecIndex != 0) {
        // 64 bits, so the smallest 32-bit start value still yields its predecessor.
        char digits[24];
        const auto written =
            std::to_chars(digits, digits + sizeof digits, std::int64_t(readInteger(start)) - 1);
        head.append(digits, written.ptr);
        head.append(options.EndOfStatement).append(" ").append(variable).append(" < ");
    } else {
        head.append(start);
        head.append(options.EndOfStatement).append(" ").append(variable).append(" <= ");
    }
    head.append(end);
    head.append(options.EndOfStatement).append(" ").append(variable).append("++ )");
    text.swap(head);
}
