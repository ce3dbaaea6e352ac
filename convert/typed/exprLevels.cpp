// SPDX-License-Identifier: MIT
// The expression writer's levels of FORTRAN's precedence: chains of operators, powers and
// primaries, each written with C's parentheses.
#include "convert/typed/exprWriter.h"

#include "convert/typed/exprWriterParts.h"
#include "convert/typed/typedExpression.h"
#include "syntax/maskedText.h"

// The writer's shared helpers, named here without their namespace.
using namespace exprWriting;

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
