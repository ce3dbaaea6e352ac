// SPDX-License-Identifier: MIT
// Expression tokens, read in one left-to-right scan.
#include "syntax/expressionTokens.h"

#include "syntax/maskedText.h"

#include <array>

namespace {

// What each byte is to the scan: one table lookup a byte.
enum ByteClass : unsigned char { Letter = 1, Digit = 2, NameSign = 4, Blank = 8 };
constexpr std::array<unsigned char, 256> byteClasses = [] {
    std::array<unsigned char, 256> classes{};
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[std::size_t(c)] = Letter;
        classes[std::size_t(c + ('a' - 'A'))] = Letter;
    }
    for (int c = '0'; c <= '9'; ++c)
        classes[std::size_t(c)] = Digit;
    classes['_'] = NameSign;
    classes['$'] = NameSign;
    for (char c : {' ', '\t', '\r', '\n'})
        classes[std::size_t(c)] = Blank;
    return classes;
}();
unsigned char classOf(char c) {
    return byteClasses[static_cast<unsigned char>(c)];
}

bool isLetter(char c) {
    return classOf(c) & Letter;
}
bool isDigit(char c) {
    return classOf(c) & Digit;
}
bool isNamePart(char c) {
    return classOf(c) & (Letter | Digit | NameSign);
}
bool isBlank(char c) {
    return classOf(c) & Blank;
}
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 32) : c;
}

struct DottedWord {
    std::string_view word; // upper case, dots included
    std::string_view cSpelling;
    TokenKind kind;
};

constexpr std::array<DottedWord, 15> dottedWords = {{
    {".EQ.", "==", TokenKind::Operator},
    {".NE.", "!=", TokenKind::Operator},
    {".LT.", "<", TokenKind::Operator},
    {".LE.", "<=", TokenKind::Operator},
    {".GT.", ">", TokenKind::Operator},
    {".GE.", ">=", TokenKind::Operator},
    {".AND.", "&&", TokenKind::Operator},
    {".OR.", "||", TokenKind::Operator},
    {".NOT.", "!", TokenKind::Operator},
    {".EQV.", "==", TokenKind::Operator},
    {".NEQV.", "!=", TokenKind::Operator},
    {".XOR.", "!=", TokenKind::Operator},
    {".TRUE.", "true", TokenKind::Logical},
    {".FALSE.", "false", TokenKind::Logical},
    {"", "", TokenKind::Other},
}};

// Room for the longest word of the table.
using WordBuffer = std::array<char, 8>;

// The bytes of text, blanks left out, in upper case as the table spells its words; empty when
// there are more than the longest word has.
std::string_view foldedWord(std::string_view text, WordBuffer& buffer) {
    std::size_t k = 0;
    for (const char c : text) {
        if (isBlank(c))
            continue;
        if (k == buffer.size())
            return {};
        buffer[k++] = upper(c);
    }
    return std::string_view(buffer.data(), k);
}

// The row of a folded word, or the last, empty row.
const DottedWord& rowOf(std::string_view folded) {
    // A dot, a letter at least, a dot.
    if (folded.size() < 3)
        return dottedWords.back();
    for (const DottedWord& row : dottedWords) {
        // The size and first letter tell most rows apart without comparing the words.
        if (row.word.size() == folded.size() && row.word[1] == folded[1] && row.word == folded)
            return row;
    }
    return dottedWords.back();
}

// The dotted word at text[at] (a '.'), or the last, empty row; size is what it spans. Blanks
// may stand inside it (".AND .B"), as fixed form lets them stand anywhere.
const DottedWord& dottedWordAt(std::string_view text, std::size_t at, std::size_t& size) {
    std::size_t end = at + 1;
    std::size_t letters = 0;
    while (end < text.size() && (isLetter(text[end]) || isBlank(text[end]))) {
        letters += isLetter(text[end]) ? 1 : 0;
        ++end;
    }
    if (end >= text.size() || text[end] != '.' || letters == 0)
        return dottedWords.back();
    size = end + 1 - at;
    WordBuffer buffer;
    return rowOf(foldedWord(text.substr(at, size), buffer));
}
const DottedWord& dottedWordAt(std::string_view text, std::size_t at) {
    std::size_t size = 0;
    return dottedWordAt(text, at, size);
}

// The end of the number starting at begin (a digit, or a '.' before a digit), and its kind.
std::size_t numberEnd(std::string_view text, std::size_t begin, TokenKind& kind) {
    std::size_t i = begin;
    kind = TokenKind::Integer;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.' && dottedWordAt(text, i).word.empty()) {
        kind = TokenKind::Real;
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    if (i < text.size()) {
        const char e = upper(text[i]);
        if (e == 'E' || e == 'D' || e == 'Q') {
            std::size_t j = i + 1;
            if (j < text.size() && (text[j] == '+' || text[j] == '-'))
                ++j;
            if (j < text.size() && isDigit(text[j])) {
                while (j < text.size() && isDigit(text[j]))
                    ++j;
                // A letter right after the exponent makes it a name's part, not an exponent.
                if (j >= text.size() || !isNamePart(text[j])) {
                    kind = e == 'E' ? TokenKind::Real : TokenKind::Double;
                    i = j;
                }
            }
        }
    }
    return i;
}

} // namespace

void readTokens(std::string_view text, std::vector<Token>& tokens) {
    tokens.clear();
    // Room for a token every other byte: as no token is shorter than a byte, it grows once at
    // most.
    tokens.reserve(text.size() / 2 + 1);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        TokenKind kind = TokenKind::Other;
        if (isLetter(c) || c == '_') {
            while (true) {
                while (i < n && isNamePart(text[i]))
                    ++i;
                if (i + 2 < n && text[i] == ':' && text[i + 1] == ':' &&
                    (isLetter(text[i + 2]) || text[i + 2] == '_')) {
                    i += 2;
                    continue;
                }
                break;
            }
            kind = TokenKind::Name;
            // true and false as the rules wrote them; the first letter spares most names the
            // comparison.
            const std::string_view word = text.substr(begin, i - begin);
            if ((c == 't' || c == 'f') && (word == "true" || word == "false"))
                kind = TokenKind::Logical;
        } else if (isDigit(c) || (c == '.' && i + 1 < n && isDigit(text[i + 1]))) {
            i = numberEnd(text, i, kind);
        } else if (c == '.') {
            std::size_t size = 0;
            const DottedWord& row = dottedWordAt(text, i, size);
            if (!row.word.empty()) {
                kind = row.kind;
                i += size;
            } else {
                ++i;
            }
        } else if (c == constantMark) {
            kind = TokenKind::Constant;
            ++i;
        } else if (c == '(' || c == '[') {
            kind = TokenKind::LeftParen;
            ++i;
        } else if (c == ')' || c == ']') {
            kind = TokenKind::RightParen;
            ++i;
        } else if (c == ',') {
            kind = TokenKind::Comma;
            ++i;
        } else {
            const char next = i + 1 < n ? text[i + 1] : '\0';
            const bool pair = (c == '*' && next == '*') || (c == '/' && next == '/') ||
                              (c == '<' && next == '=') || (c == '>' && next == '=') ||
                              (c == '=' && next == '=') || (c == '!' && next == '=') ||
                              (c == '&' && next == '&') || (c == '|' && next == '|');
            if (pair) {
                kind = TokenKind::Operator;
                i += 2;
            } else if (c == ':') {
                kind = TokenKind::Colon;
                ++i;
            } else if (c == '=') {
                kind = TokenKind::Equals;
                ++i;
            } else if (c == '+' || c == '-' || c == '*' || c == '/' || c == '<' || c == '>' ||
                       c == '!') {
                kind = TokenKind::Operator;
                ++i;
            } else {
                ++i;
            }
        }
        tokens.push_back({kind, begin, i - begin});
    }
}

std::string_view cOperator(std::string_view op) {
    if (op.size() > 2 && op.front() == '.') {
        WordBuffer buffer;
        const DottedWord& row = rowOf(foldedWord(op, buffer));
        if (!row.word.empty())
            return row.cSpelling;
    }
    return op;
}

bool isEquivalenceOperator(std::string_view op) {
    if (op.size() <= 2 || op.front() != '.')
        return false;
    WordBuffer buffer;
    const std::string_view word = foldedWord(op, buffer);
    return word == ".EQV." || word == ".XOR." || word == ".NEQV.";
}

std::size_t closingToken(const std::vector<Token>& tokens, std::size_t open) {
    int depth = 0;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        if (tokens[i].kind == TokenKind::LeftParen)
            ++depth;
        else if (tokens[i].kind == TokenKind::RightParen && --depth == 0)
            return i;
    }
    return tokens.size();
}
