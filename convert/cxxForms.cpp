// SPDX-License-Identifier: MIT
// Expression forms of CxxForms on masked code text. The scans look at names, numbers and
// parentheses only; a masked character constant is one byte that belongs to neither.
#include "convert/cxxForms.h"

#include "source/byteWords.h"
#include "source/textOps.h"
#include "syntax/listItems.h"

#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr char maskedConstant = '\x01';
constexpr std::size_t none = std::string::npos;

constexpr std::array<bool, 256> makeNameCharacters() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c)
        table[std::size_t(c)] =
            isAsciiLetter(char(c)) || isAsciiDigit(char(c)) || c == '_' || c == '$';
    return table;
}
constexpr std::array<bool, 256> nameCharacters = makeNameCharacters();

bool isNameCharacter(char c) {
    return nameCharacters[static_cast<unsigned char>(c)];
}

ByteVector exponentLetterMarks(ByteVector b) {
    return (b | 0x20) == 'd';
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

const LogicalConstant* logicalConstantAt(std::string_view code, std::size_t dot) {
    // The letter after the dot turns away the operators and numbers.
    const char letter = dot + 1 < code.size() ? foldAscii(code[dot + 1]) : '\0';
    if (letter != 'T' && letter != 'F')
        return nullptr;
    const std::string_view rest = code.substr(dot);
    for (const LogicalConstant& constant : logicalConstants) {
        if (startsWithFold(rest, constant.fortran))
            return &constant;
    }
    return nullptr;
}

// Position of the first byte c at or after from; none when there is none.
std::size_t findByte(std::string_view code, char c, std::size_t from) {
    if (from >= code.size())
        return none;
    const void* found = std::memchr(code.data() + from, c, code.size() - from);
    return found ? std::size_t(static_cast<const char*>(found) - code.data()) : none;
}

// Position of the last "**" that ends at or before end; none when there is none.
std::size_t lastPowerBefore(std::string_view code, std::size_t end) {
    for (std::size_t i = end; i >= 2; --i) {
        if (code[i - 1] == '*' && code[i - 2] == '*')
            return i - 2;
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
    while (start > 0 && (isAsciiDigit(code[start - 1]) || code[start - 1] == '.')) {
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
    while (digits > 0 && isAsciiDigit(code[digits - 1]))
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
    while (i < n && isAsciiDigit(code[i]))
        ++i, ++digits;
    if (i < n && code[i] == '.') {
        ++i;
        while (i < n && isAsciiDigit(code[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return none;
    if (i < n && isExponentLetter(code[i])) {
        std::size_t j = i + 1;
        if (j < n && (code[j] == '+' || code[j] == '-'))
            ++j;
        if (j < n && isAsciiDigit(code[j])) {
            while (j < n && isAsciiDigit(code[j]))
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
        return {name < nameEnd && isAsciiLetter(code[name]) ? name : open, end};
    }
    const std::size_t number = numberStartBefore(code, end);
    if (number != none)
        return {number, end};
    std::size_t name = end;
    while (name > 0 && isNameCharacter(code[name - 1]))
        --name;
    if (name == end || !isAsciiLetter(code[name]))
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
        const std::size_t close = closingParenthesis(code, i);
        return close == none ? Span{} : Span{begin, close + 1};
    }
    if (isAsciiDigit(first) || (first == '.' && i + 1 < n && isAsciiDigit(code[i + 1]))) {
        const std::size_t end = numberEndAfter(code, i);
        return end == none ? Span{} : Span{begin, end};
    }
    if (!isAsciiLetter(first))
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
        const std::size_t close = closingParenthesis(code, open);
        if (close == none)
            return {};
        end = close + 1;
    }
    return {begin, end};
}

// Writes the D at i as e when it is the exponent letter of a number.
void writeExponentAsE(char* data, std::size_t n, std::size_t i) {
    const std::string_view code(data, n);
    if (i == 0 || i + 1 >= n || foldAscii(code[i]) != 'D')
        return;
    const char before = code[i - 1];
    if (!isAsciiDigit(before) && before != '.')
        return;
    std::size_t j = i + 1;
    if (code[j] == '+' || code[j] == '-')
        ++j;
    if (j >= n || !isAsciiDigit(code[j]))
        return;
    while (j < n && isAsciiDigit(code[j]))
        ++j;
    if (j < n && isNameCharacter(code[j]))
        return;
    if (mantissaStartBefore(code, i) != none)
        data[i] = 'e';
}

struct IntrinsicCall {
    std::size_t row = noIntrinsicForm;
    std::size_t nameBegin = 0;
    std::size_t nameEnd = 0;
};

// The intrinsic whose name stands before the "(" at open, blanks between allowed, when the unit
// does not declare it; row is noIntrinsicForm otherwise.
IntrinsicCall intrinsicCallAt(std::string_view text, std::size_t open, const UnitNames& declared) {
    IntrinsicCall call;
    std::size_t nameEnd = open;
    while (nameEnd > 0 && isWhiteSpace(text[nameEnd - 1]))
        --nameEnd;
    // Most names before a "(" are arrays, and few end as a name of the table does.
    if (nameEnd == 0 || !mayEndIntrinsicName(text[nameEnd - 1]))
        return call;
    std::size_t name = nameEnd;
    while (name > 0 && isNameCharacter(text[name - 1]))
        --name;
    if (name == nameEnd || !mayBeIntrinsicName(text[name], nameEnd - name) ||
        (name > 0 && (text[name - 1] == ':' || text[name - 1] == '.')))
        return call;
    const std::size_t row = intrinsicFormIndex(text.substr(name, nameEnd - name));
    if (row == noIntrinsicForm || declared.declares(row))
        return call;
    call.row = row;
    call.nameBegin = name;
    call.nameEnd = nameEnd;
    return call;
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
    // Most statements hold no logical constant: nothing moves until the first one.
    const std::size_t n = code.size();
    std::size_t write = none;
    std::size_t read = 0;
    for (std::size_t dot = findByte(code, '.', 0); dot != none; dot = findByte(code, '.', dot)) {
        const LogicalConstant* constant = logicalConstantAt(code, dot);
        if (!constant) {
            ++dot;
            continue;
        }
        if (write == none) {
            write = dot;
        } else {
            // The C++ words are shorter, so writing never overtakes reading.
            std::memmove(code.data() + write, code.data() + read, dot - read);
            write += dot - read;
        }
        std::memcpy(code.data() + write, constant->cxx.data(), constant->cxx.size());
        write += constant->cxx.size();
        dot += constant->fortran.size();
        read = dot;
    }
    if (write == none)
        return;
    std::memmove(code.data() + write, code.data() + read, n - read);
    code.resize(write + (n - read));
}

void convertDExponents(std::string& code) {
    forEachMarkedByte(code, exponentLetterMarks, [&code](std::size_t i) {
        if (i > 0 && (isAsciiDigit(code[i - 1]) || code[i - 1] == '.'))
            writeExponentAsE(code.data(), code.size(), i);
    });
}

void convertPowers(std::string& code) {
    std::size_t star = findByte(code, '*', 0);
    while (star != none && (star + 1 >= code.size() || code[star + 1] != '*'))
        star = findByte(code, '*', star + 1);
    if (star == none)
        return;
    // Every "**" that ends after limit is converted or has no operands.
    std::size_t limit = code.size();
    for (std::size_t op = lastPowerBefore(code, limit); op != none;
         op = lastPowerBefore(code, limit)) {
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

namespace {

// convertIntrinsics for a code text whose first call stands at or after the "(" at from.
void convertIntrinsicsFrom(std::string& code, const UnitNames& declared, std::size_t from) {
    const std::string_view text = code;
    std::string out;
    std::size_t copied = 0;
    // Initializer lists opened and not yet closed: where their values end, and their ")".
    struct OpenList {
        std::size_t valuesEnd;
        std::size_t close;
    };
    std::vector<OpenList> lists;
    const auto closeListsBefore = [&](std::size_t position) {
        while (!lists.empty() && lists.back().valuesEnd <= position) {
            out.append(text.substr(copied, lists.back().valuesEnd - copied)).append(" } )");
            copied = lists.back().close + 1;
            lists.pop_back();
        }
    };
    const auto visit = [&](std::size_t open) {
        if (text[open] != '(')
            return;
        closeListsBefore(open);
        const IntrinsicCall call = intrinsicCallAt(text, open, declared);
        if (call.row == noIntrinsicForm)
            return;
        const IntrinsicForm& form = intrinsicFormTable[call.row];
        if (out.empty())
            out.reserve(text.size() + 32);
        out.append(text.substr(copied, call.nameBegin - copied)).append(form.cxxName);
        copied = call.nameEnd;
        if (!takesInitializerList(form))
            return;
        const std::size_t close = closingParenthesis(text, open);
        if (close == none || topLevelCommas(text, open, close) < 2)
            return;
        std::size_t values = open + 1;
        while (values < close && isWhiteSpace(text[values]))
            ++values;
        std::size_t valuesEnd = close;
        while (valuesEnd > values && isWhiteSpace(text[valuesEnd - 1]))
            --valuesEnd;
        out.append(text.substr(copied, open - copied)).append("( { ");
        copied = values;
        lists.push_back({valuesEnd, close});
    };
    forEachMarkedByte(
        text.substr(from), [](ByteVector b) -> ByteVector { return b == '('; },
        [&](std::size_t i) { visit(from + i); });
    if (out.empty())
        return;
    closeListsBefore(none);
    out.append(text.substr(copied));
    code.swap(out);
}

} // namespace

void convertIntrinsics(std::string& code, const UnitNames& declared) {
    convertIntrinsicsFrom(code, declared, 0);
}

FinishedTextScan scanFinishedText(char* data, std::size_t size, const UnitNames& declared) {
    FinishedTextScan scan;
    const std::string_view code(data, size);
    const auto marksOf = [](ByteVector b) -> ByteVector {
        return exponentLetterMarks(b) | ((b | 0x02) == '*'); // "(" and "*" differ in one bit
    };
    forEachMarkedByte(code, marksOf, [&](std::size_t i) {
        const char c = code[i];
        if (c == '(') {
            if (scan.firstCall == none && intrinsicCallAt(code, i, declared).row != noIntrinsicForm)
                scan.firstCall = i;
        } else if (c == '*') {
            scan.powers = scan.powers || (i + 1 < size && code[i + 1] == '*');
        } else if (i > 0 && (isAsciiDigit(code[i - 1]) || code[i - 1] == '.')) {
            writeExponentAsE(data, size, i);
        }
    });
    return scan;
}

void rewriteFinishedText(std::string& code, const FinishedTextScan& scan,
                         const UnitNames& declared) {
    if (scan.powers) {
        // The powers move the text: the intrinsics are looked for anew.
        convertPowers(code);
        convertIntrinsics(code, declared);
    } else if (scan.firstCall != none) {
        convertIntrinsicsFrom(code, declared, scan.firstCall);
    }
}

void convertFinishedForms(std::string& code, const UnitNames& declared) {
    rewriteFinishedText(code, scanFinishedText(code.data(), code.size(), declared), declared);
}
