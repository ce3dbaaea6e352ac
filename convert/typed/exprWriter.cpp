// SPDX-License-Identifier: MIT
// Typed C++ of FORTRAN expressions, read by recursive descent in FORTRAN's precedence and
// written in C's, with the parentheses C needs (and those its warnings ask for).
#include "convert/typed/exprWriter.h"

#include "convert/reservedWords.h"
#include "convert/typed/complexForms.h"
#include "convert/typed/exprIntrinsics.h"
#include "convert/typed/typedExpression.h"
#include "source/textOps.h"
#include "syntax/maskedText.h"

#include <algorithm>
#include <array>

namespace {

using Piece = TypedExpressionWriter::Piece;
using Binding = TypedExpressionWriter::Binding;

// Words of C++ that the rules write around FORTRAN expressions (if, for, return, int ...):
// never FORTRAN names there. The reserved words of the table, and the statements' words.
constexpr std::array<std::string_view, 16> statementWords = {{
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

bool isCxxKeyword(std::string_view word) {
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

Op operatorOf(const Token& token, std::string_view text) {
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

bool isRelation(Op op) {
    return op >= Op::Equal && op <= Op::GreaterEqual;
}

// The type of an arithmetic operation of FORTRAN on two operands: the wider, a complex and a
// double precision making a double complex; Implicit when either is unknown.
TypedType arithmeticType(TypedType a, TypedType b) {
    const int ra = numericRank(a);
    const int rb = numericRank(b);
    if (ra == 0 || rb == 0)
        return TypedType::Implicit;
    if ((ra == 3 && rb == 4) || (ra == 4 && rb == 3))
        return TypedType::DoubleComplex;
    return ra >= rb ? a : b;
}

bool isLogicalOperation(Op op) {
    return op == Op::Equivalent || op == Op::NotEquivalent || op == Op::Or || op == Op::And;
}

// Parentheses around an operand of a C operator of the given binding: where C would bind
// otherwise, and where g++ -Wall asks for them (&& within ||, a comparison within one).
bool needsParentheses(const Piece& operand, Binding node, bool right) {
    if (operand.binding < node || (right && operand.binding == node))
        return true;
    if (node == Binding::Or && operand.binding == Binding::And)
        return true;
    const auto comparison = [](Binding b) {
        return b == Binding::Equality || b == Binding::Relational;
    };
    return comparison(node) && comparison(operand.binding);
}

void appendOperand(std::string& to, const Piece& piece, Binding node, bool right) {
    if (!needsParentheses(piece, node, right)) {
        to += piece.text;
        return;
    }
    to += '(';
    to += piece.text;
    to += ')';
}

// true or false for a logical constant token (.TRUE., . FALSE., true).
std::string_view logicalConstant(std::string_view token) {
    for (const char c : token) {
        if (c != '.' && c != ' ' && c != '\t')
            return foldAscii(c) == 'T' ? "true" : "false";
    }
    return "false";
}

// Appends a gap, a sign or a token: most are empty or one byte, which need no call into the
// string's general append.
void addShort(std::string& out, std::string_view piece) {
    if (piece.size() == 1)
        out.push_back(piece[0]);
    else if (!piece.empty())
        out.append(piece.data(), piece.size());
}

// Whether text is the upper-case word, letter case ignored.
bool sameFolded(std::string_view text, std::string_view upperWord) {
    return text.size() == upperWord.size() && startsWithFold(text, upperWord);
}

// An integer constant without leading zeros (C++ reads 010 as octal).
std::string_view integerConstant(std::string_view digits) {
    std::size_t first = 0;
    while (first + 1 < digits.size() && digits[first] == '0')
        ++first;
    return digits.substr(first);
}

bool hasLowerCase(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Appends a name as the unit spells it; one spelled as a C++ reserved word (new, int) in upper
// case, as the pass escapes such names in the statements and declarations it writes.
void appendSpelling(std::string& out, const std::string& spelling, std::string_view fallback) {
    const std::string_view word = spelling.empty() ? fallback : std::string_view(spelling);
    const std::size_t from = out.size();
    out += word;
    // Only a word with a lower-case letter can be a reserved word.
    if (hasLowerCase(word))
        escapeReservedWordsIn(out.data() + from, word.size());
}
std::string spellingOr(const std::string& spelling, std::string_view fallback) {
    std::string written;
    appendSpelling(written, spelling, fallback);
    return written;
}

// Whether spellingOr(spelling, text) is text, found without writing it: only a word with a
// lower-case letter can be a reserved word that escaping changes.
bool spelledAs(const std::string& spelling, std::string_view text) {
    const std::string_view word = spelling.empty() ? text : std::string_view(spelling);
    if (word != text)
        return false;
    for (const char c : word) {
        if (c >= 'a' && c <= 'z')
            return spellingOr(spelling, text) == text;
    }
    return true;
}

bool hasColon(const std::vector<Token>& tokens, std::size_t open, std::size_t close) {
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
bool intrinsicHere(const TypedName* name, const TypedSignature* signature) {
    if (!name || name->intrinsic)
        return true;
    return name->argument < 0 && !(name->external && signature && signature->inTree);
}

} // namespace

TypedExpressionWriter::TypedExpressionWriter(std::string_view masked, const TypedScope& scope)
    : text_(masked), scope_(scope) {
    readTokens(masked, tokens_);
    const std::size_t count = tokens_.size();
    facts_.resize(count);
    std::string key;
    for (std::size_t k = 0; k < count; ++k) {
        const Token& token = tokens_[k];
        TokenFacts& facts = facts_[k];
        facts.op = static_cast<unsigned char>(operatorOf(token, text_));
        if (token.kind != TokenKind::Name)
            continue;
        const std::string_view text = token.text(text_);
        // A name holds a colon only where "::" joins its parts.
        bool lowerCase = false;
        bool qualified = false;
        for (const char c : text) {
            lowerCase = lowerCase || (c >= 'a' && c <= 'z');
            qualified = qualified || c == ':';
        }
        facts.word = lowerCase && isCxxKeyword(text) ? Word::CxxWord
                     : qualified                     ? Word::Qualified
                                                     : Word::Fortran;
        // Most names are written in upper case: they are their own key.
        if (lowerCase) {
            key.assign(text);
            for (char& c : key)
                c = foldAscii(c);
        }
        const std::string_view upper = lowerCase ? std::string_view(key) : text;
        const TypedName* name = scope_.unit.find(upper);
        facts.name = name;
        const bool group = k + 1 < count && tokens_[k + 1].kind == TokenKind::LeftParen;
        // A variable or an array of the unit is no procedure, whatever the tree calls so.
        if (!name || name->external || name->calledAsFunction || name->calledAsSubroutine ||
            (group && name->bounds.empty())) {
            if (!lowerCase)
                key.assign(text);
            facts.signature = scope_.tree.signature(key);
        }
        if (group || (name && name->intrinsic))
            facts.intrinsic = findTypedIntrinsic(upper);
    }
}

std::string TypedExpressionWriter::written() const {
    std::string out;
    out += text_.substr(0, tokens_.empty() ? text_.size() : tokens_[0].begin);
    sequence(0, tokens_.size(), out);
    addShort(out, gap(tokens_.size()));
    return out;
}

TypedType TypedExpressionWriter::type() const {
    std::size_t at = 0;
    Piece piece;
    if (!read(Level::Equivalence, at, tokens_.size(), piece) || at != tokens_.size())
        return TypedType::Implicit;
    return piece.type;
}

bool TypedExpressionWriter::changes() const {
    int comparisons = 0;
    bool ands = false;
    bool ors = false;
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        const Token& token = tokens_[k];
        const std::string_view text = tokenText(k);
        switch (token.kind) {
        case TokenKind::Real:
        case TokenKind::Double:
        case TokenKind::Logical:
        case TokenKind::Colon: // a substring
            return true;
        case TokenKind::Integer:
            if (text.size() > 1 && text[0] == '0')
                return true;
            break;
        case TokenKind::Operator: {
            const Op op = Op(facts_[k].op);
            if (text[0] == '.' || op == Op::Power || op == Op::Not || op == Op::Concatenate)
                return true;
            comparisons += isRelation(op) ? 1 : 0;
            ands = ands || op == Op::And;
            ors = ors || op == Op::Or;
            // Parentheses that C or its warnings need.
            if (comparisons > 1 || (ands && ors))
                return true;
            break;
        }
        case TokenKind::Name: {
            if (facts_[k].word != Word::Fortran)
                break;
            const TypedName* name = facts_[k].name;
            const bool group =
                k + 1 < tokens_.size() && tokens_[k + 1].kind == TokenKind::LeftParen;
            if (name) {
                if (!spelledAs(name->spelling, text) || (group && name->bounds.empty()))
                    return true;
                // Complex operands may need converting, and their divisions the runtime's.
                const TypedType type = scope_.unit.typeOf(*name);
                if (type == TypedType::Complex || type == TypedType::DoubleComplex)
                    return true;
            } else if (facts_[k].signature || (group && facts_[k].intrinsic)) {
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return false;
}

bool TypedExpressionWriter::writable() const {
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        const Token& token = tokens_[k];
        if (token.kind != TokenKind::Name)
            continue;
        const bool group = k + 1 < tokens_.size() && tokens_[k + 1].kind == TokenKind::LeftParen;
        const TypedName* name = facts_[k].name;
        const TypedIntrinsic* row = facts_[k].intrinsic;
        // An intrinsic passed as an argument: C++ has no one function to pass for it.
        if (!group && name && name->intrinsic && row)
            return false;
        if (!group)
            continue;
        // An array intrinsic of later FORTRAN (MAXLOC), or an array section (A(1:3)).
        if (row && row->form == TypedIntrinsic::Form::Unwritten &&
            intrinsicHere(name, facts_[k].signature))
            return false;
        if (!name || name->bounds.empty())
            continue;
        const std::size_t close = closingToken(tokens_, k + 1);
        if (close < tokens_.size() && hasColon(tokens_, k + 1, close))
            return false;
    }
    return true;
}

void TypedExpressionWriter::sequence(std::size_t begin, std::size_t end, std::string& out) const {
    std::size_t at = begin;
    // The type of the expression just before an assignment sign, for the value assigned.
    TypedType before = TypedType::Implicit;
    TypedType assigned = TypedType::Implicit;
    while (at < end) {
        if (at != begin)
            addShort(out, gap(at));
        Piece piece;
        std::size_t next = at;
        const bool expression = read(Level::Equivalence, next, end, piece) && next > at;
        if (expression) {
            assignComplexTo(assigned, piece);
            // Most texts are one expression: its text becomes the text, not a copy in it.
            if (out.empty() && piece.text.size() > out.capacity())
                out.swap(piece.text);
            else
                out += piece.text;
            at = next;
            before = piece.type;
            assigned = TypedType::Implicit;
            continue;
        }
        assigned = tokens_[at].kind == TokenKind::Equals ? before : TypedType::Implicit;
        before = TypedType::Implicit;
        const Token& token = tokens_[at];
        if (token.kind == TokenKind::Operator)
            addShort(out, cOperator(tokenText(at)));
        else if (token.kind == TokenKind::Logical)
            out += logicalConstant(tokenText(at));
        else if (facts_[at].word == Word::Fortran) {
            const TypedName* name = facts_[at].name;
            if (name)
                appendSpelling(out, name->spelling, tokenText(at));
            else
                addShort(out, tokenText(at));
        } else
            addShort(out, tokenText(at));
        ++at;
    }
}

bool TypedExpressionWriter::read(Level level, std::size_t& at, std::size_t end, Piece& out) const {
    if (at >= end)
        return false;
    switch (level) {
    case Level::Not: {
        if (Op(facts_[at].op) != Op::Not)
            return read(Level::Relation, at, end, out);
        std::size_t next = at + 1;
        Piece negated;
        if (!read(Level::Not, next, end, negated))
            return false;
        out.text = "!";
        addShort(out.text, gap(at + 1));
        out.text += negated.binding < Binding::Unary ? "(" + negated.text + ")" : negated.text;
        out.type = TypedType::Logical;
        out.binding = Binding::Unary;
        at = next;
        return true;
    }
    case Level::Power:
        return readPower(at, end, out);
    default:
        return readChain(level, at, end, out);
    }
}

namespace {

using Level = TypedExpressionWriter::Level;

// The operators a chain level joins its operands with.
bool joins(Level level, Op op) {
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

Binding bindingOf(Op op) {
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

} // namespace

bool TypedExpressionWriter::readChain(Level level, std::size_t& at, std::size_t end,
                                      Piece& out) const {
    // The operand is read into out itself: most chains join no operator, and the levels they
    // pass through copy nothing. One that starts with no operator (no sign, no .NOT.) is read
    // at the tightest level at once, and each level from Product out then joins what follows
    // it, as the descent through the levels would, without a call for each level.
    if (tokens_[at].kind != TokenKind::Operator) {
        std::size_t j = at;
        if (!readPower(j, end, out))
            return false;
        // Past an operand that no operator follows, no level joins anything.
        for (int l = int(Level::Product); l >= int(level); --l) {
            if (j >= end || Op(facts_[j].op) == Op::None)
                break;
            // Only the level of the operator joins: the others are passed without a call.
            if (joins(Level(l), Op(facts_[j].op)))
                joinChain(Level(l), j, end, out);
        }
        at = j;
        return true;
    }
    const Level next = Level(int(level) + 1);
    std::size_t j = at;
    std::size_t signToken = end;
    if (level == Level::Sum) {
        const Op op = Op(facts_[j].op);
        if (op == Op::Plus || op == Op::Minus) {
            signToken = j;
            ++j;
        }
    }
    if (!read(next, j, end, out))
        return false;
    if (signToken != end) {
        std::string sign(tokenText(signToken));
        addShort(sign, gap(signToken + 1));
        out.text.insert(0, sign);
        if (out.binding < Binding::Unary)
            out.binding = Binding::Additive;
        else
            out.binding = Binding::Unary;
    }
    joinChain(level, j, end, out);
    at = j;
    return true;
}

void TypedExpressionWriter::joinChain(Level level, std::size_t& j, std::size_t end,
                                      Piece& out) const {
    const Level next = Level(int(level) + 1);
    if (level == Level::Concatenation) {
        // A // B // C is f77::cat(A,B,C): one value, made once.
        std::string parts;
        while (j < end && Op(facts_[j].op) == Op::Concatenate) {
            std::size_t k = j + 1;
            Piece right;
            if (!read(next, k, end, right))
                break;
            if (parts.empty())
                parts = "f77::cat(" + out.text;
            parts += ',';
            parts += right.text;
            j = k;
        }
        if (!parts.empty()) {
            out.text = std::move(parts) + ")";
            out.type = TypedType::Character;
            out.binding = Binding::Primary;
        }
        return;
    }
    while (j < end) {
        const Op op = Op(facts_[j].op);
        if (!joins(level, op))
            break;
        std::size_t k = j + 1;
        Piece right;
        if (!read(next, k, end, right))
            break;
        const Binding binding = bindingOf(op);
        // Two string literals would compare as pointers in C++: one is made a CHARACTER value.
        const std::string_view mark(&constantMark, 1);
        if (isRelation(op) && out.text == mark && right.text == mark)
            out.text = "f77::str<0>(" + out.text + ")";
        const std::string_view spelling = cOperator(tokenText(j));
        convertComplexOperands(spelling, out, right);
        const bool complexDivision = isComplexDivision(spelling, out, right);
        // The left operand that needs no parentheses is joined in place, not copied.
        if (!complexDivision && !needsParentheses(out, binding, false)) {
            addShort(out.text, gap(j));
            addShort(out.text, spelling);
            addShort(out.text, gap(j + 1));
            appendOperand(out.text, right, binding, true);
        } else {
            std::string joined;
            joined.reserve(out.text.size() + right.text.size() + 8);
            if (complexDivision) {
                joined += "f77::div(";
                joined += out.text;
                joined += ",";
                addShort(joined, gap(j + 1));
                joined += right.text;
                joined += ")";
            } else {
                appendOperand(joined, out, binding, false);
                addShort(joined, gap(j));
                addShort(joined, spelling);
                addShort(joined, gap(j + 1));
                appendOperand(joined, right, binding, true);
            }
            out.text = std::move(joined);
        }
        if (isRelation(op) || isLogicalOperation(op))
            out.type = TypedType::Logical;
        else if (op == Op::Concatenate)
            out.type = TypedType::Character;
        else
            out.type = arithmeticType(out.type, right.type);
        out.binding = complexDivision ? Binding::Primary : binding;
        j = k;
    }
}

bool TypedExpressionWriter::readPower(std::size_t& at, std::size_t end, Piece& out) const {
    if (at >= end)
        return false;
    std::size_t j = at;
    Piece& base = out; // read in place: most operands are no power
    if (!readPrimary(j, end, base))
        return false;
    if (j + 1 < end && Op(facts_[j].op) == Op::Power) {
        std::size_t k = j + 1;
        std::string sign;
        const Op op = Op(facts_[k].op);
        if (op == Op::Plus || op == Op::Minus)
            sign = std::string(tokenText(k++));
        Piece exponent;
        // Right to left: A**B**C is A**(B**C).
        if (k < end && readPower(k, end, exponent)) {
            Piece power;
            if (exponent.type == TypedType::Integer) {
                power.text = std::string(integerPowerFunction(base, exponent)) + "(" + base.text +
                             "," + sign + exponent.text + ")";
                power.type = base.type;
            } else {
                power.type = arithmeticType(base.type, exponent.type);
                std::string baseText = base.text;
                // An integer base of a real power: C++ would compute it in double.
                if (base.type == TypedType::Integer && numericRank(power.type) >= 2)
                    baseText = std::string(cxxTypeName(power.type)) + "(" + baseText + ")";
                power.text = "std::pow(" + baseText + "," + sign + exponent.text + ")";
            }
            power.binding = Binding::Primary;
            out = std::move(power);
            at = k;
            return true;
        }
    }
    at = j;
    return true;
}

bool TypedExpressionWriter::readPrimary(std::size_t& at, std::size_t end, Piece& out) const {
    if (at >= end)
        return false;
    const Token& token = tokens_[at];
    const std::string_view text = tokenText(at);
    out.binding = Binding::Primary;
    switch (token.kind) {
    case TokenKind::Integer:
        out.text.assign(integerConstant(text));
        out.type = TypedType::Integer;
        ++at;
        return true;
    case TokenKind::Real: {
        out.text.assign(text);
        out.type = TypedType::Real;
        ++at;
        // Written already (1.0f): the suffix read as a name stays with its number.
        const std::size_t after = token.begin + token.size;
        if (at < end && tokens_[at].kind == TokenKind::Name && tokens_[at].begin == after &&
            sameFolded(tokenText(at), "F")) {
            addShort(out.text, tokenText(at));
            ++at;
        } else {
            out.text += 'f';
        }
        return true;
    }
    case TokenKind::Double:
        out.text.assign(text);
        for (char& c : out.text) {
            const char u = foldAscii(c);
            if (u == 'D' || u == 'Q')
                c = 'e';
        }
        out.type = TypedType::Double;
        ++at;
        return true;
    case TokenKind::Logical:
        out.text = logicalConstant(text);
        out.type = TypedType::Logical;
        ++at;
        return true;
    case TokenKind::Constant:
        out.text.assign(text);
        out.type = TypedType::Character;
        ++at;
        return true;
    case TokenKind::LeftParen: {
        if (text != "(")
            return false;
        const std::size_t close = closingToken(tokens_, at);
        if (close >= end || close == at + 1)
            return false;
        const ComplexConstant constant = complexConstantAt(tokens_, text_, scope_.unit, at, close);
        if (constant.type != TypedType::Implicit) {
            out.text = cxxTypeName(constant.type);
            out.text += '(';
            sequence(constant.realBegin, constant.realEnd, out.text);
            out.text += ',';
            sequence(constant.imagBegin, constant.imagEnd, out.text);
            out.text += ')';
            out.type = constant.type;
            at = close + 1;
            return true;
        }
        std::size_t inner = at + 1;
        Piece group;
        if (!read(Level::Equivalence, inner, close, group) || inner != close)
            return false;
        out.text = "(";
        addShort(out.text, gap(at + 1));
        out.text += group.text;
        addShort(out.text, gap(close));
        out.text += ")";
        out.type = group.type;
        at = close + 1;
        return true;
    }
    case TokenKind::Operator: {
        // A signed operand after an operator (A*-B), as compilers accept it.
        const Op op = Op(facts_[at].op);
        if (op != Op::Plus && op != Op::Minus)
            return false;
        std::size_t next = at + 1;
        Piece signedPiece;
        if (!readPower(next, end, signedPiece))
            return false;
        out.text = std::string(text) + std::string(gap(at + 1)) + signedPiece.text;
        out.type = signedPiece.type;
        out.binding = Binding::Unary;
        at = next;
        return true;
    }
    case TokenKind::Name:
        return readNamed(at, end, out);
    default:
        return false;
    }
}

template <class Visit>
std::size_t TypedExpressionWriter::forEachArgument(std::size_t open, std::size_t close,
                                                   Visit visit) const {
    if (close == open + 1)
        return 0;
    std::size_t count = 0;
    int depth = 0;
    std::size_t begin = open + 1;
    for (std::size_t k = open + 1; k <= close; ++k) {
        const TokenKind kind = tokens_[k].kind;
        if (k < close && kind == TokenKind::LeftParen) {
            ++depth;
        } else if (k < close && kind == TokenKind::RightParen) {
            --depth;
        } else if (k == close ||
                   (depth == 0 && (kind == TokenKind::Comma || kind == TokenKind::Colon))) {
            visit(count++, Argument{begin, k, k});
            begin = k + 1;
        }
    }
    return count;
}

template <class Write>
std::size_t TypedExpressionWriter::argumentList(std::size_t open, std::size_t close, Write write,
                                                std::string& out) const {
    out += '(';
    const std::size_t count = forEachArgument(open, close, [&](std::size_t n, const Argument& arg) {
        if (arg.begin < arg.end) {
            addShort(out, gap(arg.begin));
            write(n, arg, out);
        }
        addShort(out, gap(arg.separator));
        addShort(out, tokenText(arg.separator));
    });
    if (count == 0)
        out.append(gap(open + 1)).append(")");
    return count;
}

void TypedExpressionWriter::argumentText(const Argument& arg, std::string& out,
                                         TypedType* type) const {
    // Most arguments are one name or number: written at once, as read() would write them.
    if (arg.end == arg.begin + 1) {
        const TokenKind kind = tokens_[arg.begin].kind;
        if (kind == TokenKind::Name && facts_[arg.begin].word == Word::Fortran) {
            const TypedType written = appendName(arg.begin, out);
            if (type)
                *type = written;
            return;
        }
        if (kind == TokenKind::Integer) {
            addShort(out, integerConstant(tokenText(arg.begin)));
            if (type)
                *type = TypedType::Integer;
            return;
        }
    }
    // Or an element of an array, A(I,J), written as read() would write it.
    const TypedName* name = facts_[arg.begin].name;
    if (arg.end > arg.begin + 2 && facts_[arg.begin].word == Word::Fortran && name &&
        !name->bounds.empty() && tokens_[arg.begin + 1].kind == TokenKind::LeftParen &&
        tokenText(arg.begin + 1) == "(" && closingToken(tokens_, arg.begin + 1) == arg.end - 1) {
        appendElement(arg.begin, arg.end - 1, out);
        if (type)
            *type = scope_.unit.typeOf(*name);
        return;
    }
    Piece piece;
    std::size_t at = arg.begin;
    if (read(Level::Equivalence, at, arg.end, piece) && at == arg.end) {
        if (type)
            *type = piece.type;
        out += piece.text;
        return;
    }
    if (type)
        *type = TypedType::Implicit;
    sequence(arg.begin, arg.end, out);
}

std::string TypedExpressionWriter::substring(const std::string& base, std::size_t open,
                                             std::size_t close) const {
    // I:J, either part left out.
    std::array<Argument, 2> parts{};
    const std::size_t count = forEachArgument(open, close, [&](std::size_t n, const Argument& arg) {
        if (n < parts.size())
            parts[n] = arg;
    });
    const auto part = [&](std::size_t n, std::string_view missing) {
        std::string text;
        if (n >= count || parts[n].begin == parts[n].end)
            text = missing;
        else
            sequence(parts[n].begin, parts[n].end, text);
        return text;
    };
    return base + "(" + part(0, "1") + "," + part(1, "f77::len(" + base + ")") + ")";
}

namespace {

const TypedIntrinsic* writtenIntrinsic(const TypedIntrinsic* row) {
    return row && row->form != TypedIntrinsic::Form::Unwritten ? row : nullptr;
}

} // namespace

void TypedExpressionWriter::appendElement(std::size_t at, std::size_t close,
                                          std::string& out) const {
    appendSpelling(out, facts_[at].name->spelling, tokenText(at));
    addShort(out, gap(at + 1));
    argumentList(
        at + 1, close,
        [&](std::size_t, const Argument& arg, std::string& to) { argumentText(arg, to); }, out);
}

TypedType TypedExpressionWriter::appendName(std::size_t at, std::string& out) const {
    const std::string_view text = tokenText(at);
    const TypedName* name = facts_[at].name;
    const TypedSignature* signature = facts_[at].signature;
    const bool procedure =
        signature && !sameFolded(text, scope_.unit.name) &&
        (!name || name->external || name->calledAsFunction || name->calledAsSubroutine);
    if (procedure)
        appendSpelling(out, signature->spelling, text);
    else if (name)
        appendSpelling(out, name->spelling, text);
    else
        out += text;
    return name ? scope_.unit.typeOf(*name) : signature ? signature->result : TypedType::Implicit;
}

bool TypedExpressionWriter::readNamed(std::size_t& at, std::size_t end, Piece& out) const {
    const std::string_view text = tokenText(at);
    const TokenFacts& facts = facts_[at];
    if (facts.word == Word::CxxWord)
        return false;
    const bool group =
        at + 1 < end && tokens_[at + 1].kind == TokenKind::LeftParen && tokenText(at + 1) == "(";
    const std::size_t close = group ? closingToken(tokens_, at + 1) : end;
    const bool call = group && close < end;
    const auto asWritten = [&](std::size_t, const Argument& arg, std::string& to) {
        argumentText(arg, to);
    };
    // C++ the rules wrote (std::min, f77::range): its arguments are still written.
    if (facts.word == Word::Qualified) {
        out.text.assign(text);
        out.type = TypedType::Implicit;
        if (call) {
            addShort(out.text, gap(at + 1));
            argumentList(at + 1, close, asWritten, out.text);
            at = close + 1;
        } else {
            ++at;
        }
        return true;
    }
    if (!call) {
        out.text.clear();
        out.type = appendName(at, out.text);
        ++at;
        return true;
    }
    const TypedName* name = facts.name;
    const TypedSignature* signature = facts.signature;
    const TypedType nameType = name ? scope_.unit.typeOf(*name) : TypedType::Implicit;
    const bool ownName = sameFolded(text, scope_.unit.name);
    const std::size_t open = at + 1;
    const auto appendOwnSpelling = [&](std::string& to) {
        if (name)
            appendSpelling(to, name->spelling, text);
        else
            to += text;
    };
    std::size_t next = close + 1;
    if (name && !name->bounds.empty()) {
        out.text.clear();
        appendElement(at, close, out.text);
        out.type = nameType;
        // An element of a CHARACTER array, and its substring.
        if (nameType == TypedType::Character && next + 1 < end &&
            tokens_[next].kind == TokenKind::LeftParen && tokenText(next) == "(") {
            const std::size_t subClose = closingToken(tokens_, next);
            if (subClose < end && hasColon(tokens_, next, subClose)) {
                out.text = substring(out.text, next, subClose);
                next = subClose + 1;
            }
        }
    } else if (name && nameType == TypedType::Character && !name->statementFunction &&
               hasColon(tokens_, open, close)) {
        std::string spelling;
        appendOwnSpelling(spelling);
        out.text = substring(spelling, open, close);
        out.type = TypedType::Character;
    } else if (name && name->statementFunction) {
        out.text.clear();
        appendOwnSpelling(out.text);
        addShort(out.text, gap(open));
        argumentList(open, close, asWritten, out.text);
        out.type = nameType;
    } else if (const TypedIntrinsic* intrinsic =
                   intrinsicHere(name, signature) ? writtenIntrinsic(facts.intrinsic) : nullptr) {
        // The arguments first: their types choose the function.
        std::vector<TypedType> types;
        std::string list;
        const std::size_t count = argumentList(
            open, close,
            [&](std::size_t n, const Argument& arg, std::string& to) {
                // An argument left out is of no type.
                types.resize(n + 1, TypedType::Implicit);
                argumentText(arg, to, &types[n]);
            },
            list);
        types.resize(count, TypedType::Implicit);
        TypedType common = types.empty() ? TypedType::Implicit : types[0];
        bool oneType = !types.empty() && types[0] != TypedType::Implicit;
        for (TypedType t : types) {
            common = arithmeticType(common, t);
            oneType = oneType && t == types[0];
        }
        ComplexIntrinsicForm complexForm;
        const bool complex = complexIntrinsicForm(upperCased(text), types, complexForm);
        const std::string_view cast = complex ? complexForm.cast : intrinsic->cast;
        out.text.clear();
        if (!cast.empty()) {
            out.text += cast;
            out.text += '(';
        }
        if (complex) {
            out.text += complexForm.cxxName;
        } else {
            if (intrinsic->form == TypedIntrinsic::Form::Extremum)
                out.text += oneType && count == 2 ? "std::" : "f77::";
            out.text += intrinsic->cxxName;
        }
        out.text += list;
        if (!cast.empty())
            out.text += ')';
        if (complex)
            out.type = complexForm.result;
        else if (intrinsic->result != TypedType::Implicit)
            out.type = intrinsic->result;
        else
            out.type = count == 1 ? types[0] : common;
    } else {
        out.text.clear();
        // A call is written at about its own length: given room once rather than grown by steps.
        const std::size_t span = tokens_[close].begin + 1 - tokens_[at].begin;
        if (span > out.text.capacity())
            out.text.reserve(span + span / 4 + 16);
        if (signature && !ownName)
            appendSpelling(out.text, signature->spelling, text);
        else
            appendOwnSpelling(out.text);
        addShort(out.text, gap(open));
        procedureArguments(at, open, close, out.text);
        out.type = TypedType::Implicit;
        if (name)
            out.type = nameType;
        if (signature && signature->result != TypedType::Implicit)
            out.type = signature->result;
    }
    out.binding = Binding::Primary;
    at = next;
    return true;
}

std::string TypedExpressionWriter::firstSubscripts(const TypedName& array) const {
    std::string out = "(";
    for (const TypedBound& bound : array.bounds) {
        if (out.size() > 1)
            out += ',';
        out += bound.lower.empty() ? std::string("1") : typedCode(bound.lower, scope_);
    }
    return out + ")";
}

void TypedExpressionWriter::procedureArguments(std::size_t nameToken, std::size_t open,
                                               std::size_t close, std::string& out) const {
    const std::vector<TypedParam>* params = nullptr;
    if (const TypedSignature* signature = facts_[nameToken].signature) {
        params = &signature->params;
    } else if (const TypedName* name = facts_[nameToken].name; name && name->argument >= 0) {
        // A dummy procedure takes its arguments as the unit's own header declares it.
        const TypedSignature* own = scope_.tree.signature(scope_.unit.name);
        if (own && std::size_t(name->argument) < own->params.size() &&
            own->params[std::size_t(name->argument)].shape == TypedParam::Shape::Procedure)
            params = &own->params[std::size_t(name->argument)].procedureParams;
    }
    enum class Actual { WholeArray, Element, Variable, Value, AsItIs };
    const auto actualOf = [&](const Argument& arg) {
        const std::size_t count = arg.end - arg.begin;
        const Token& first = tokens_[arg.begin];
        if (first.kind != TokenKind::Name)
            return first.kind == TokenKind::Constant && count == 1 ? Actual::AsItIs : Actual::Value;
        const TypedName* name = facts_[arg.begin].name;
        if (count == 1) {
            if (!name)
                return facts_[arg.begin].signature ? Actual::AsItIs : Actual::Variable;
            if (!name->bounds.empty())
                return Actual::WholeArray;
            if (name->isParameter)
                return Actual::Value;
            if (scope_.unit.typeOf(*name) == TypedType::Character || name->external)
                return Actual::AsItIs;
            return Actual::Variable;
        }
        if (name && tokens_[arg.begin + 1].kind == TokenKind::LeftParen &&
            closingToken(tokens_, arg.begin + 1) == arg.end - 1) {
            if (scope_.unit.typeOf(*name) == TypedType::Character)
                return Actual::AsItIs;
            if (!name->bounds.empty())
                return Actual::Element;
        }
        if (name && scope_.unit.typeOf(*name) == TypedType::Character && !name->bounds.empty() &&
            tokens_[arg.begin + 1].kind == TokenKind::LeftParen)
            return Actual::AsItIs;
        return Actual::Value;
    };
    const auto write = [&](std::size_t n, const Argument& arg, std::string& to) {
        if (!params || n >= params->size()) {
            argumentText(arg, to);
            return;
        }
        const TypedParam& param = (*params)[n];
        const Actual actual = actualOf(arg);
        std::string_view before;
        std::string_view after;
        bool firstElement = false;
        switch (param.shape) {
        case TypedParam::Shape::Array:
            if (actual == Actual::Element || actual == Actual::Variable) {
                before = "&";
            } else if (actual == Actual::Value) {
                before = "f77::tmp(";
                after = ")";
            }
            break;
        case TypedParam::Shape::Scalar:
            if (actual == Actual::Value && param.written) {
                before = "f77::tmp(";
                after = ")";
            }
            // A whole array to a scalar dummy: FORTRAN passes its first element.
            firstElement = actual == Actual::WholeArray;
            break;
        default:
            break;
        }
        to += before;
        argumentText(arg, to);
        to += after;
        if (firstElement)
            to += firstSubscripts(*facts_[arg.begin].name);
    };
    argumentList(open, close, write, out);
}

void TypedExpressionWriter::namePlaces(std::vector<std::size_t>& places) const {
    // Every name token was looked up among the unit's names when the text was read.
    places.clear();
    for (std::size_t k = 0; k < tokens_.size(); ++k) {
        if (tokens_[k].kind != TokenKind::Name)
            continue;
        const TypedName* name = facts_[k].name;
        places.push_back(name ? std::size_t(name - scope_.unit.names.data())
                              : TypedNamePlaces::none);
    }
}
