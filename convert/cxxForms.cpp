// SPDX-License-Identifier: MIT
// Expression forms of CxxForms on masked code text. The scans look at names, numbers and
// parentheses only; a masked character constant is one byte that belongs to neither.
#include "convert/cxxForms.h"

#include "source/textOps.h"

#include <cstring>
#include <vector>

namespace {

constexpr char maskedConstant = '\x01';
constexpr std::size_t none = std::string::npos;

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isNameCharacter(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '$';
}
bool isExponentLetter(char c) {
    const char u = foldAscii(c);
    return u == 'E' || u == 'D';
}

struct LogicalConstant {
    std::string_view fortran;
    std::string_view cxx;
};
constexpr LogicalConstant logicalConstants[] = {{".TRUE.", "true"}, {".FALSE.", "false"}};

// Index of the ")" that closes the "(" at open; none when the group never closes.
std::size_t groupClose(std::string_view code, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < code.size(); ++i) {
        if (code[i] == '(') {
            ++depth;
        } else if (code[i] == ')' && --depth == 0) {
            return i;
        }
    }
    return none;
}

// Index of the "(" that opens the ")" at close; none when there is none.
std::size_t groupOpen(std::string_view code, std::size_t close) {
    int depth = 0;
    for (std::size_t i = close + 1; i-- > 0;) {
        if (code[i] == ')') {
            ++depth;
        } else if (code[i] == '(' && --depth == 0) {
            return i;
        }
    }
    return none;
}

// Start of the digits with at most one "." that end at end, not preceded by a name character;
// none when there is no such run.
std::size_t mantissaStartBefore(std::string_view code, std::size_t end) {
    std::size_t start = end;
    int dots = 0;
    int digits = 0;
    while (start > 0 && (isDigit(code[start - 1]) || code[start - 1] == '.')) {
        --start;
        (code[start] == '.' ? dots : digits) += 1;
    }
    if (dots > 1 || digits == 0 || (start > 0 && isNameCharacter(code[start - 1])))
        return none;
    return start;
}

// Start of a number (with an exponent and its sign) that ends at end; none when the text before
// end is no number.
std::size_t numberStartBefore(std::string_view code, std::size_t end) {
    std::size_t digits = end;
    while (digits > 0 && isDigit(code[digits - 1]))
        --digits;
    if (digits < end) {
        std::size_t letter = digits;
        if (letter > 0 && (code[letter - 1] == '+' || code[letter - 1] == '-'))
            --letter;
        if (letter > 0 && isExponentLetter(code[letter - 1])) {
            const std::size_t start = mantissaStartBefore(code, letter - 1);
            if (start != none)
                return start;
        }
    }
    return mantissaStartBefore(code, end);
}

// End of the number that starts at start; none when none starts there.
std::size_t numberEndAfter(std::string_view code, std::size_t start) {
    const std::size_t n = code.size();
    std::size_t i = start;
    std::size_t digits = 0;
    while (i < n && isDigit(code[i]))
        ++i, ++digits;
    if (i < n && code[i] == '.') {
        ++i;
        while (i < n && isDigit(code[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return none;
    if (i < n && isExponentLetter(code[i])) {
        std::size_t j = i + 1;
        if (j < n && (code[j] == '+' || code[j] == '-'))
            ++j;
        if (j < n && isDigit(code[j])) {
            while (j < n && isDigit(code[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

constexpr std::string_view powName = "std::pow";

struct Span {
    std::size_t begin = none;
    std::size_t end = none;
};

// The operand that ends before the "**" at op, blanks trimmed.
Span powerBase(std::string_view code, std::size_t op) {
    std::size_t end = op;
    while (end > 0 && isWhiteSpace(code[end - 1]))
        --end;
    if (end == 0)
        return {};
    const char last = code[end - 1];
    if (last == maskedConstant)
        return {end - 1, end};
    if (last == ')') {
        const std::size_t open = groupOpen(code, end - 1);
        if (open == none)
            return {};
        std::size_t nameEnd = open;
        while (nameEnd > 0 && isWhiteSpace(code[nameEnd - 1]))
            --nameEnd;
        std::size_t name = nameEnd;
        while (name > 0 && isNameCharacter(code[name - 1]))
            --name;
        return {name < nameEnd && isLetter(code[name]) ? name : open, end};
    }
    const std::size_t number = numberStartBefore(code, end);
    if (number != none)
        return {number, end};
    std::size_t name = end;
    while (name > 0 && isNameCharacter(code[name - 1]))
        --name;
    if (name == end || !isLetter(code[name]))
        return {};
    return {name, end};
}

// The operand that begins after the "**" at op, with its sign, blanks trimmed.
Span powerExponent(std::string_view code, std::size_t op) {
    const std::size_t n = code.size();
    std::size_t i = op + 2;
    while (i < n && isWhiteSpace(code[i]))
        ++i;
    const std::size_t begin = i;
    if (i < n && (code[i] == '+' || code[i] == '-')) {
        ++i;
        while (i < n && isWhiteSpace(code[i]))
            ++i;
    }
    if (i >= n)
        return {};
    const char first = code[i];
    if (first == maskedConstant)
        return {begin, i + 1};
    if (first == '(') {
        const std::size_t close = groupClose(code, i);
        return close == none ? Span{} : Span{begin, close + 1};
    }
    if (isDigit(first) || (first == '.' && i + 1 < n && isDigit(code[i + 1]))) {
        const std::size_t end = numberEndAfter(code, i);
        return end == none ? Span{} : Span{begin, end};
    }
    if (!isLetter(first))
        return {};
    std::size_t end = i;
    // A power to the right is converted already, and its name holds "::".
    if (code.compare(i, powName.size(), powName) == 0)
        end += powName.size();
    while (end < n && isNameCharacter(code[end]))
        ++end;
    std::size_t open = end;
    while (open < n && isWhiteSpace(code[open]))
        ++open;
    if (open < n && code[open] == '(') {
        const std::size_t close = groupClose(code, open);
        if (close == none)
            return {};
        end = close + 1;
    }
    return {begin, end};
}

// The commas at the top level of the group that opens at open and closes at close.
std::size_t topLevelCommas(std::string_view code, std::size_t open, std::size_t close) {
    std::size_t commas = 0;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        const char c = code[i];
        if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0)
            ++commas;
    }
    return commas;
}

} // namespace

void convertLogicalConstants(std::string& code) {
    std::size_t read = code.find('.');
    if (read == none)
        return;
    std::size_t write = read;
    const std::size_t n = code.size();
    while (read < n) {
        bool replaced = false;
        if (code[read] == '.') {
            const std::string_view rest = std::string_view(code).substr(read);
            for (const LogicalConstant& constant : logicalConstants) {
                if (startsWithFold(rest, constant.fortran)) {
                    // The C++ word is shorter, so writing never overtakes reading.
                    code.replace(write, constant.cxx.size(), constant.cxx);
                    write += constant.cxx.size();
                    read += constant.fortran.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            code[write++] = code[read++];
    }
    code.resize(write);
}

void convertDExponents(std::string& code) {
    const std::size_t n = code.size();
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (foldAscii(code[i]) != 'D')
            continue;
        const char before = code[i - 1];
        if (!isDigit(before) && before != '.')
            continue;
        std::size_t j = i + 1;
        if (code[j] == '+' || code[j] == '-')
            ++j;
        if (j >= n || !isDigit(code[j]))
            continue;
        while (j < n && isDigit(code[j]))
            ++j;
        if (j < n && isNameCharacter(code[j]))
            continue;
        if (mantissaStartBefore(code, i) == none)
            continue;
        code[i] = 'e';
    }
}

void convertPowers(std::string& code) {
    // Every "**" at or after limit is converted or has no operands.
    std::size_t limit = code.size();
    while (limit >= 2) {
        const std::size_t op = code.rfind("**", limit - 2);
        if (op == none)
            return;
        const Span base = powerBase(code, op);
        const Span exponent = base.begin == none ? Span{} : powerExponent(code, op);
        if (exponent.begin == none) {
            limit = op + 1;
            continue;
        }
        const std::string_view text = code;
        std::string power;
        power.reserve(powName.size() + (base.end - base.begin) + (exponent.end - exponent.begin) +
                      6);
        power.append(powName).append("( ");
        power.append(text.substr(base.begin, base.end - base.begin)).append(", ");
        power.append(text.substr(exponent.begin, exponent.end - exponent.begin)).append(" )");
        code.replace(base.begin, exponent.end - base.begin, power);
        // Only the base can still hold a "**"; it now ends before the ", ".
        limit = base.begin + powName.size() + 2 + (base.end - base.begin);
    }
}

void convertIntrinsics(std::string& code, const UnitNames& declared) {
    const std::string_view text = code;
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    // Initializer lists opened and not yet closed: where their values end, and their ")".
    struct OpenList {
        std::size_t valuesEnd;
        std::size_t close;
    };
    std::vector<OpenList> lists;
    for (std::size_t open = text.find('(');; open = text.find('(', open + 1)) {
        while (!lists.empty() && (open == none || lists.back().valuesEnd <= open)) {
            out.append(text.substr(copied, lists.back().valuesEnd - copied)).append(" } )");
            copied = lists.back().close + 1;
            lists.pop_back();
        }
        if (open == none)
            break;
        std::size_t nameEnd = open;
        while (nameEnd > 0 && isWhiteSpace(text[nameEnd - 1]))
            --nameEnd;
        std::size_t name = nameEnd;
        while (name > 0 && isNameCharacter(text[name - 1]))
            --name;
        if (name == nameEnd || !isLetter(text[name]) ||
            (name > 0 && (text[name - 1] == ':' || text[name - 1] == '.')))
            continue;
        const std::size_t row = intrinsicFormIndex(text.substr(name, nameEnd - name));
        if (row == noIntrinsicForm || declared.declares(row))
            continue;
        const IntrinsicForm& form = intrinsicFormTable[row];
        if (!changed) {
            out.reserve(text.size() + 32);
            changed = true;
        }
        out.append(text.substr(copied, name - copied)).append(form.cxxName);
        copied = nameEnd;
        if (!takesInitializerList(form))
            continue;
        const std::size_t close = groupClose(text, open);
        if (close == none || topLevelCommas(text, open, close) < 2)
            continue;
        std::size_t values = open + 1;
        while (values < close && isWhiteSpace(text[values]))
            ++values;
        std::size_t valuesEnd = close;
        while (valuesEnd > values && isWhiteSpace(text[valuesEnd - 1]))
            --valuesEnd;
        out.append(text.substr(copied, open - copied)).append("( { ");
        copied = values;
        lists.push_back({valuesEnd, close});
    }
    if (!changed)
        return;
    out.append(text.substr(copied));
    code.swap(out);
}

void convertFinishedForms(std::string& code, const UnitNames& declared) {
    convertDExponents(code);
    convertPowers(code);
    convertIntrinsics(code, declared);
}
