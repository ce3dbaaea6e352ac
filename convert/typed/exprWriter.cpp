// SPDX-License-Identifier: MIT
// Typed C++ of FORTRAN expressions, read by recursive descent in FORTRAN's precedence and
// written in C's, with the parentheses C needs (and those its warnings ask for). Here: what each
// token is, found once, the questions asked of a whole text and its writing as a sequence.
#include "convert/typed/exprWriter.h"

#include "convert/typed/exprWriterParts.h"
#include "convert/typed/typedExpression.h"
#include "syntax/maskedText.h"

// The writer's shared helpers, named here without their namespace.
using namespace exprWriting;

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
