// SPDX-License-Identifier: MIT
// DO heads as C for heads. The loop keeps its variable, start, bound and step; zero-based
// indexing moves start and bound down by one, folding integers and a final "+ 1" where it can.
#include "convert/loopHead.h"

#include "source/textOps.h"
#include "syntax/wholeWords.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace {

// An optional sign directly followed by decimal digits and nothing else, within the signed
// 64-bit range.
bool readInteger64(std::string_view text, std::int64_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        ++i;
    if (i >= text.size())
        return false;
    // Accumulated as a negative number, whose range holds the smallest value too.
    std::int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (!isAsciiDigit(text[i]))
            return false;
        if (__builtin_mul_overflow(v, 10, &v) || __builtin_sub_overflow(v, text[i] - '0', &v))
            return false;
    }
    if (!negative && v == std::numeric_limits<std::int64_t>::min())
        return false;
    value = negative ? v : -v;
    return true;
}

void appendDecimal(std::string& out, std::int64_t value) {
    char digits[24];
    const auto written = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, written.ptr);
}

bool isLoopVariable(std::string_view name) {
    if (name.empty() || isAsciiDigit(name[0]))
        return false;
    for (char c : name) {
        if (!isNameByte(c))
            return false;
    }
    return true;
}

// Ends in an operator, so that a "+ 1" after it is no term of its own.
bool endsInOperator(std::string_view text) {
    const char last = text.back();
    return last == '+' || last == '-' || last == '*' || last == '/' || last == '(' || last == ',' ||
           last == '=' || last == '.';
}

// Ends in the mantissa and exponent letter of a real constant («1.0E»), which a "+ 1" continues.
bool endsInExponentLetter(std::string_view text) {
    const char last = foldAscii(text.back());
    if (last != 'E' && last != 'D' && last != 'Q')
        return false;
    std::size_t begin = text.size() - 1;
    while (begin > 0 && isNameByte(text[begin - 1]))
        --begin;
    return isAsciiDigit(text[begin]) || (begin > 0 && text[begin - 1] == '.');
}

// Stores the text before a final "+ 1" that stands outside parentheses; false when there is
// none, or when the "+ 1" continues an operator or a real constant.
bool withoutFinalPlusOne(std::string_view text, std::string_view& before) {
    const std::size_t n = text.size();
    if (n < 3 || text[n - 1] != '1' || isNameByte(text[n - 2]) || text[n - 2] == '.')
        return false;
    std::size_t plus = n - 1;
    while (plus > 0 && isWhiteSpace(text[plus - 1]))
        --plus;
    if (plus == 0 || text[plus - 1] != '+')
        return false;
    --plus;
    int depth = 0;
    for (std::size_t i = 0; i < plus; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')')
            --depth;
    }
    const std::string_view rest = trimmedView(text.substr(0, plus));
    if (depth != 0 || rest.empty() || endsInOperator(rest) || endsInExponentLetter(rest))
        return false;
    before = rest;
    return true;
}

// The bounds split at the commas outside parentheses; returns how many there are, storing the
// first maxPieces.
std::size_t splitBounds(std::string_view text, std::string_view* pieces, std::size_t maxPieces) {
    std::size_t count = 0;
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == '(') {
            ++depth;
        } else if (i < text.size() && text[i] == ')') {
            --depth;
        } else if (i == text.size() || (text[i] == ',' && depth == 0)) {
            if (count < maxPieces)
                pieces[count] = text.substr(start, i - start);
            ++count;
            start = i + 1;
        }
    }
    return count;
}

// The plain reading of a head that is not of the usual form: the pieces around the first "="
// and the first two bounds at commas, the step ignored.
std::string plainLoopHead(std::string_view text, LoopIndexing indexing,
                          std::string_view endOfStatement) {
    std::string_view sides[2];
    const std::size_t sideCount = splitNonEmpty(text, '=', sides, 2);
    const std::string_view right = sides[1];
    if (sideCount >= 3 && right.find(',') != std::string_view::npos && right[0] != ',')
        return "for ( )";
    // The label is gone already, so the whole left side is the variable.
    const std::string variable = simplified(sides[0]);
    std::string_view bounds[2];
    splitNonEmpty(right, ',', bounds, 2);
    const std::string_view start = trimmedView(bounds[0]);
    const std::string_view end = trimmedView(bounds[1]);
    std::string head = "for ( ";
    head.append(variable).append(" = ");
    if (indexing == LoopIndexing::ZeroBased) {
        appendDecimal(head, std::int64_t(readInteger(start)) - 1);
        head.append(endOfStatement).append(" ").append(variable).append(" < ");
    } else {
        head.append(start);
        head.append(endOfStatement).append(" ").append(variable).append(" <= ");
    }
    head.append(end);
    head.append(endOfStatement).append(" ").append(variable).append("++ )");
    return head;
}

} // namespace

void appendMinusOne(std::string& out, std::string_view value) {
    const std::string_view text = trimmedView(value);
    std::int64_t number = 0;
    if (readInteger64(text, number) && number != std::numeric_limits<std::int64_t>::min()) {
        appendDecimal(out, number - 1);
        return;
    }
    std::string_view before;
    if (withoutFinalPlusOne(text, before)) {
        out.append(before);
        return;
    }
    out.append(text).append(" - 1");
}

std::string minusOne(std::string_view value) {
    std::string result;
    appendMinusOne(result, value);
    return result;
}

std::string doLoopHead(std::string_view text, LoopIndexing indexing,
                       std::string_view endOfStatement) {
    std::string head;
    appendDoLoopHead(head, text, indexing, endOfStatement);
    return head;
}

DoHeadPieces readDoHead(std::string_view text) {
    DoHeadPieces head;
    // The keyword, the label and the comma after it.
    std::size_t i = startsWithFold(text, "DO") ? 2 : 0;
    i = skipWhiteSpace(text, i);
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    i = skipWhiteSpace(text, i);
    if (i < text.size() && text[i] == ',')
        ++i;
    head.rest = text.substr(i);

    const std::string_view rest = head.rest;
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos)
        return head;
    head.variable = trimmedView(rest.substr(0, equals));
    head.boundCount = splitBounds(rest.substr(equals + 1), head.bounds, 3);
    bool readable = isLoopVariable(head.variable) && (head.boundCount == 2 || head.boundCount == 3);
    for (std::size_t b = 0; readable && b < head.boundCount; ++b) {
        head.bounds[b] = trimmedView(head.bounds[b]);
        readable = !head.bounds[b].empty();
    }
    head.readable = readable;
    return head;
}

void appendDoLoopHead(std::string& head, std::string_view text, LoopIndexing indexing,
                      std::string_view endOfStatement) {
    const DoHeadPieces pieces = readDoHead(text);
    if (!pieces.readable) {
        head.append(plainLoopHead(pieces.rest, indexing, endOfStatement));
        return;
    }
    const std::string_view variable = pieces.variable;
    const std::string_view* const bounds = pieces.bounds;
    const std::size_t boundCount = pieces.boundCount;

    const std::string_view start = bounds[0];
    const std::string_view end = bounds[1];
    const bool zeroBased = indexing == LoopIndexing::ZeroBased;
    // A step that is not an integer literal within range is known only when the loop runs.
    enum class Direction { Up, Down, Unknown };
    std::int64_t step = 1;
    Direction direction = Direction::Up;
    if (boundCount == 3) {
        if (!readInteger64(bounds[2], step) || step == std::numeric_limits<std::int64_t>::min())
            direction = Direction::Unknown;
        else
            direction = step < 0 ? Direction::Down : Direction::Up;
    }

    const auto appendUpward = [&] {
        head.append(variable).append(zeroBased ? " < " : " <= ").append(end);
    };
    const auto appendDownward = [&] {
        head.append(variable).append(" >= ");
        if (zeroBased)
            appendMinusOne(head, end);
        else
            head.append(end);
    };

    head.append("for ( ").append(variable).append(" = ");
    if (zeroBased)
        appendMinusOne(head, start);
    else
        head.append(start);
    head.append(endOfStatement).append(" ");
    switch (direction) {
    case Direction::Up:
        appendUpward();
        break;
    case Direction::Down:
        appendDownward();
        break;
    case Direction::Unknown:
        head.append(bounds[2]).append(" > 0 ? ");
        appendUpward();
        head.append(" : ");
        appendDownward();
        break;
    }
    head.append(endOfStatement).append(" ").append(variable);
    if (direction == Direction::Unknown) {
        head.append(" += ").append(bounds[2]);
    } else if (step == 1) {
        head.append("++");
    } else if (step == -1) {
        head.append("--");
    } else {
        head.append(step >= 0 ? " += " : " -= ");
        appendDecimal(head, step >= 0 ? step : -step);
    }
    head.append(" )");
}
