// SPDX-License-Identifier: MIT
// Names for reports, label comparison and the terminal label of a DO statement.
#include "convert/blockStack.h"

#include "source/textOps.h"

#include <algorithm>

const char* blockTypeName(BlockType type) {
    switch (type) {
    case BlockType::Unit:
        return "unit";
    case BlockType::If:
        return "IF";
    case BlockType::Do:
        return "DO";
    case BlockType::DoWhile:
        return "DO WHILE";
    }
    return "block";
}

const char* closeCauseName(CloseCause cause) {
    switch (cause) {
    case CloseCause::End:
        return "END";
    case CloseCause::NewUnit:
        return "a new unit";
    case CloseCause::EndOfFile:
        return "the end of the file";
    }
    return "";
}

namespace {

constexpr std::size_t doKeywordLength = 2;

// Compared as digit strings without leading zeros, so no length of label can overflow.
std::string_view withoutLeadingZeros(std::string_view digits) {
    std::size_t i = 0;
    while (i + 1 < digits.size() && digits[i] == '0')
        ++i;
    return digits.substr(i);
}

} // namespace

bool labelsEqual(std::string_view a, std::string_view b) {
    if (isAllDigits(a) && isAllDigits(b))
        return withoutLeadingZeros(a) == withoutLeadingZeros(b);
    return a == b;
}

std::string_view doTerminalLabel(std::string_view text) {
    std::size_t i = doKeywordLength;
    while (i < text.size() && isWhiteSpace(text[i]))
        ++i;
    const std::size_t begin = std::min(i, text.size());
    while (i < text.size() && isAsciiDigit(text[i]))
        ++i;
    return text.substr(begin, i - begin);
}
