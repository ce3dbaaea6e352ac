// SPDX-License-Identifier: MIT
// What the parts of the expression writer share: the operators of a token, how C binds them and
// when it needs parentheses, the C++ words that are never FORTRAN names, and the small writing
// steps (spellings, constants) every part uses.
#pragma once

#include "convert/reservedWords.h"
#include "convert/typed/complexForms.h"
#include "convert/typed/exprIntrinsics.h"
#include "convert/typed/exprWriter.h"
#include "source/textOps.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace exprWriting {

using Piece = TypedExpressionWriter::Piece;
using Binding = TypedExpressionWriter::Binding;

// Words of C++ that the rules write around FORTRAN expressions (if, for, return, int ...):
// never FORTRAN names there. The reserved words of the table, and the statements' words.
inline constexpr std::array<std::string_view, 16> statementWords = {{
    "bool",
    "constexpr",
    "continue",
    "do",
    "else",
    "for",
    "goto",
    "if",
    "operator",
    "return",
    "template",
    "this",
    "using",
    "while",
    "true",
    "false",
}};

inline bool isCxxKeyword(std::string_view word) {
    // All are lower case: most FORTRAN names are looked up no further.
    if (word.empty() || word[0] < 'a' || word[0] > 'z')
        return false;
    return std::find(statementWords.begin(), statementWords.end(), word) != statementWords.end() ||
           std::find(reservedWordTable.begin(), reservedWordTable.end(), word) !=
               reservedWordTable.end();
}

enum class Op {
    None,
    Equivalent,
    NotEquivalent,
    Or,
    And,
    Not,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Concatenate,
    Plus,
    Minus,
    Times,
    Divide,
    Power,
};

inline Op operatorOf(const Token& token, std::string_view text) {
    if (token.kind != TokenKind::Operator)
        return Op::None;
    const std::string_view dotted = token.text(text);
    // Only a dotted word needs reading: the others are spelled in C already.
    const bool isDotted = dotted[0] == '.';
    const std::string_view word = isDotted ? cOperator(dotted) : dotted;
    // .EQV., .NEQV. and .XOR. are spelled as comparisons.
    const bool equivalence =
        isDotted && (word == "==" || word == "!=") && isEquivalenceOperator(dotted);
    const char next = word.size() > 1 ? word[1] : '\0';
    switch (word[0]) {
    case '+':
        return Op::Plus;
    case '-':
        return Op::Minus;
    case '*':
        return next == '*' ? Op::Power : Op::Times;
    case '/':
        return next == '/' ? Op::Concatenate : Op::Divide;
    case '<':
        return next == '=' ? Op::LessEqual : Op::Less;
    case '>':
        return next == '=' ? Op::GreaterEqual : Op::Greater;
    case '=':
        return equivalence ? Op::Equivalent : Op::Equal;
    case '!':
        if (next == '=')
            return equivalence ? Op::NotEquivalent : Op::NotEqual;
        return Op::Not;
    case '&':
        return Op::And;
    case '|':
        return Op::Or;
    default:
        return Op::None;
    }
}

inline bool isRelation(Op op) {
    return op >= Op::Equal && op <= Op::GreaterEqual;
}

// The type of an arithmetic operation of FORTRAN on two operands: the wider, a complex and a
// double precision making a double complex; Implicit when either is unknown.
inline TypedType arithmeticType(TypedType a, TypedType b) {
    const int ra = numericRank(a);
    const int rb = numericRank(b);
    if (ra == 0 || rb == 0)
        return TypedType::Implicit;
    if ((ra == 3 && rb == 4) || (ra == 4 && rb == 3))
        return TypedType::DoubleComplex;
    return ra >= rb ? a : b;
}

inline bool isLogicalOperation(Op op) {
    return op == Op::Equivalent || op == Op::NotEquivalent || op == Op::Or || op == Op::And;
}

// Parentheses around an operand of a C operator of the given binding: where C would bind
// otherwise, and where g++ -Wall asks for them (&& within ||, a comparison within one).
inline bool needsParentheses(const Piece& operand, Binding node, bool right) {
    if (operand.binding < node || (right && operand.binding == node))
        return true;
    if (node == Binding::Or && operand.binding == Binding::And)
        return true;
    const auto comparison = [](Binding b) {
        return b == Binding::Equality || b == Binding::Relational;
    };
    return comparison(node) && comparison(operand.binding);
}

inline void appendOperand(std::string& to, const Piece& piece, Binding node, bool right) {
    if (!needsParentheses(piece, node, right)) {
        to += piece.text;
        return;
    }
    to += '(';
    to += piece.text;
    to += ')';
}

// true or false for a logical constant token (.TRUE., . FALSE., true).
inline std::string_view logicalConstant(std::string_view token) {
    for (const char c : token) {
        if (c != '.' && c != ' ' && c != '\t')
            return foldAscii(c) == 'T' ? "true" : "false";
    }
    return "false";
}

// Appends a gap, a sign or a token: most are empty or one byte, which need no call into the
// string's general append.
inline void addShort(std::string& out, std::string_view piece) {
    if (piece.size() == 1)
        out.push_back(piece[0]);
    else if (!piece.empty())
        out.append(piece.data(), piece.size());
}

// Whether text is the upper-case word, letter case ignored.
inline bool sameFolded(std::string_view text, std::string_view upperWord) {
    return text.size() == upperWord.size() && startsWithFold(text, upperWord);
}

// An integer constant without leading zeros (C++ reads 010 as octal).
inline std::string_view integerConstant(std::string_view digits) {
    std::size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0')
        ++first;
    return digits.substr(first);
}

inline bool hasLowerCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Appends a name as the unit spells it; one spelled as a C++ reserved word (new, int) in upper
// case, as the pass escapes such names in the statements and declarations it writes.
inline void appendSpelling(std::string& out, const std::string& spelling,
                           std::string_view fallback) {
    const std::string_view word = spelling.empty() ? fallback : std::string_view(spelling);
    const std::size_t from = out.size();
    out += word;
    // Only a word with a lower-case letter can be a reserved word.
    if (hasLowerCase(word))
        escapeReservedWordsIn(out.data() + from, word.size());
}
inline std::string spellingOr(const std::string& spelling, std::string_view fallback) {
    std::string written;
    appendSpelling(written, spelling, fallback);
    return written;
}

// Whether spellingOr(spelling, text) is text, found without writing it: only a word with a
// lower-case letter can be a reserved word that escaping changes.
inline bool spelledAs(const std::string& spelling, std::string_view text) {
    const std::string_view word = spelling.empty() ? text : std::string_view(spelling);
    if (word != text)
        return false;
    for (const char c : word) {
        if (c >= 'a' && c <= 'z')
            return spellingOr(spelling, text) == text;
    }
    return true;
}

inline bool hasColon(const std::vector<Token>& tokens, std::size_t open, std::size_t close) {
    int depth = 0;
    for (std::size_t k = open + 1; k < close; ++k) {
        if (tokens[k].kind == TokenKind::LeftParen)
            ++depth;
        else if (tokens[k].kind == TokenKind::RightParen)
            --depth;
        else if (depth == 0 && tokens[k].kind == TokenKind::Colon)
            return true;
    }
    return false;
}

// A name of the intrinsic table means the intrinsic unless the unit makes it something else: a
// dummy procedure, or a procedure of the tree it names EXTERNAL or calls. A type statement
// alone leaves an intrinsic what it is.
inline bool intrinsicHere(const TypedName* name, const TypedSignature* signature) {
    if (!name || name->intrinsic)
        return true;
    return name->argument < 0 && !(name->external && signature && signature->inTree);
}

using Level = TypedExpressionWriter::Level;

// The operators a chain level joins its operands with.
inline bool joins(Level level, Op op) {
    switch (level) {
    case Level::Equivalence:
        return op == Op::Equivalent || op == Op::NotEquivalent;
    case Level::Or:
        return op == Op::Or;
    case Level::And:
        return op == Op::And;
    case Level::Relation:
        return isRelation(op);
    case Level::Concatenation:
        return op == Op::Concatenate;
    case Level::Sum:
        return op == Op::Plus || op == Op::Minus;
    case Level::Product:
        return op == Op::Times || op == Op::Divide;
    default:
        return false;
    }
}

inline Binding bindingOf(Op op) {
    switch (op) {
    case Op::Or:
        return Binding::Or;
    case Op::And:
        return Binding::And;
    case Op::Equivalent:
    case Op::NotEquivalent:
    case Op::Equal:
    case Op::NotEqual:
        return Binding::Equality;
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual:
        return Binding::Relational;
    case Op::Times:
    case Op::Divide:
        return Binding::Multiplicative;
    default:
        return Binding::Additive;
    }
}

inline const TypedIntrinsic* writtenIntrinsic(const TypedIntrinsic* row) {
    return row && row->form != TypedIntrinsic::Form::Unwritten ? row : nullptr;
}

} // namespace exprWriting
