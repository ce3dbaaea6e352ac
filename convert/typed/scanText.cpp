// SPDX-License-Identifier: MIT
// Type words, lengths and top-level pieces for the typed scan.
#include "convert/typed/scanText.h"

#include "source/textOps.h"
#include "syntax/fortranTypeTable.h"
#include "syntax/listItems.h"
#include "syntax/wholeWords.h"

namespace {

// The word at text[i] in any letter case, followed by no name byte unless more may follow
// (a type word may run into the name after it in fixed form: REAL*8X is rare, REALX never a
// type statement here since the classifier read it as one).
bool takeWordFold(std::string_view text, std::size_t& i, std::string_view word) {
    if (!startsWithFold(text.substr(i), word))
        return false;
    i += word.size();
    return true;
}

// The typed type of the table's words with their length.
TypeSpec typeOfWords(const TypeWords& words, std::string_view length) {
    TypeSpec spec;
    spec.length = length;
    const std::string_view first = words.first;
    if (first == "character") {
        spec.type = TypedType::Character;
    } else if (first == "logical" || first == "integer") {
        // bool and int hold the default kinds; another length would change the storage.
        spec.type = first == "logical" ? TypedType::Logical : TypedType::Integer;
        if (!length.empty() && length != "4")
            spec.unsupported = "a length other than 4";
    } else if (first == "real") {
        spec.type = length == "8" ? TypedType::Double : TypedType::Real;
        if (!length.empty() && length != "4" && length != "8")
            spec.unsupported = "REAL of another length";
    } else if (first == "double") {
        spec.type = words.second == "complex" ? TypedType::DoubleComplex : TypedType::Double;
    } else if (first == "complex") {
        spec.type = length == "16" ? TypedType::DoubleComplex : TypedType::Complex;
    } else {
        spec.type = TypedType::Integer;
        spec.unsupported = "BYTE";
    }
    if (spec.type != TypedType::Character)
        spec.length = {};
    return spec;
}

} // namespace

std::string_view labelValue(std::string_view label) {
    label = trimmedView(label);
    while (label.size() > 1 && label[0] == '0')
        label.remove_prefix(1);
    return label;
}

bool readLengthAfterStar(std::string_view text, std::size_t& i, std::string_view& length) {
    std::size_t j = skipWhiteSpace(text, i);
    if (j < text.size() && isAsciiDigit(text[j])) {
        const std::size_t begin = j;
        while (j < text.size() && isAsciiDigit(text[j]))
            ++j;
        length = text.substr(begin, j - begin);
        i = j;
        return true;
    }
    if (j < text.size() && text[j] == '(') {
        const std::size_t close = closingParenthesis(text, j);
        if (close == std::string_view::npos)
            return false;
        length = trimmedView(text.substr(j + 1, close - j - 1));
        i = close + 1;
        return true;
    }
    return false;
}

bool readTypeSpec(std::string_view text, std::size_t& i, TypeSpec& spec) {
    for (const TypeWords& words : typeWordTable) {
        std::size_t j = i;
        if (!takeWordFold(text, j, words.first))
            continue;
        if (!words.second.empty()) {
            j = skipWhiteSpace(text, j);
            if (!takeWordFold(text, j, words.second))
                continue;
        }
        std::string_view length;
        std::size_t k = skipWhiteSpace(text, j);
        if (k < text.size() && text[k] == '*') {
            ++k;
            if (readLengthAfterStar(text, k, length))
                j = k;
        } else if (k < text.size() && text[k] == '(' && words.first == "character") {
            // CHARACTER(1), CHARACTER(LEN=N): the length in brackets.
            if (readLengthAfterStar(text, k, length)) {
                if (startsWithFold(length, "len") &&
                    trimmedView(length.substr(3)).substr(0, 1) == "=")
                    length = trimmedView(trimmedView(length.substr(3)).substr(1));
                j = k;
            }
        }
        spec = typeOfWords(words, length);
        i = j;
        return true;
    }
    return false;
}

namespace {

// The first token of the kind outside brackets in [begin, end); end when there is none.
std::size_t topLevelToken(const std::vector<Token>& tokens, std::size_t begin, std::size_t end,
                          TokenKind wanted) {
    int depth = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const TokenKind kind = tokens[i].kind;
        if (kind == TokenKind::LeftParen)
            ++depth;
        else if (kind == TokenKind::RightParen)
            --depth;
        else if (kind == wanted && depth == 0)
            return i;
    }
    return end;
}

} // namespace

std::size_t pieceEnd(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    return topLevelToken(tokens, begin, end, TokenKind::Comma);
}

bool hasTopLevelColon(const std::vector<Token>& tokens, std::size_t begin, std::size_t end) {
    return topLevelToken(tokens, begin, end, TokenKind::Colon) != end;
}
