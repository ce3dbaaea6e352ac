// SPDX-License-Identifier: MIT
// Reads a masked code text of one unit as FORTRAN expressions (operators dotted or already in
// C) and writes it as typed C++: names in their spelling, array elements, substrings, calls
// with their arguments passed as the callee takes them, intrinsics, numbers in FORTRAN's
// precision, powers, concatenations, and the C operators parenthesized where C binds otherwise.
// What it cannot read as an expression (C++ the rules wrote: "for ( int J = 1; ...", "if",
// "return") it copies token by token, so that any text comes out whole.
#pragma once

#include "convert/typed/typedTable.h"
#include "syntax/expressionTokens.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct TypedIntrinsic;

class TypedExpressionWriter {
  public:
    TypedExpressionWriter(std::string_view masked, const TypedScope& scope);

    // The whole text in typed C++; white space between tokens kept as it stands.
    std::string written() const;
    // The type of the whole text read as one expression; Implicit when it is no expression.
    TypedType type() const;
    // False when written() gives the text as it stands (found without writing it).
    bool changes() const;
    // False when the text holds what typed C++ cannot write: an array section, an array
    // intrinsic of later FORTRAN, or an intrinsic passed as an argument.
    bool writable() const;
    // The places in the unit's names of the text's name tokens, in order, TypedNamePlaces::none
    // for a name token that names none of the unit's names.
    void namePlaces(std::vector<std::size_t>& places) const;

    // How C binds an operator's operands, loosest first: decides the parentheses.
    enum class Binding {
        Or = 1,
        And,
        Equality,
        Relational,
        Additive,
        Multiplicative,
        Unary,
        Primary
    };
    struct Piece {
        std::string text;
        TypedType type = TypedType::Implicit;
        Binding binding = Binding::Primary;
    };

    // FORTRAN's precedence levels, loosest first.
    enum class Level {
        Equivalence,
        Or,
        And,
        Not,
        Relation,
        Concatenation,
        Sum,
        Product,
        Power,
    };

  private:
    // Reads an operand of the level from tokens_[at], up to end at most; on success moves at
    // past it, on failure leaves at alone.
    bool read(Level level, std::size_t& at, std::size_t end, Piece& out) const;
    bool readChain(Level level, std::size_t& at, std::size_t end, Piece& out) const;
    // Joins to out, read up to j, the operands that the level's operators join to it.
    void joinChain(Level level, std::size_t& j, std::size_t end, Piece& out) const;
    bool readPower(std::size_t& at, std::size_t end, Piece& out) const;
    bool readPrimary(std::size_t& at, std::size_t end, Piece& out) const;
    bool readNamed(std::size_t& at, std::size_t end, Piece& out) const;
    // Appends the element of the array named by tokens_[at], its subscripts bracketed up to
    // tokens_[close].
    void appendElement(std::size_t at, std::size_t close, std::string& out) const;
    // Appends the name tokens_[at], which no bracket follows, as written; gives its type.
    TypedType appendName(std::size_t at, std::string& out) const;

    // Appends the tokens from begin to end written, expressions typed, the rest copied.
    void sequence(std::size_t begin, std::size_t end, std::string& out) const;
    // The blanks before tokens_[k] (none for the first token).
    // Asked for at every token written: inline.
    std::string_view gap(std::size_t k) const {
        if (k == 0 || k > tokens_.size())
            return {};
        const std::size_t from = tokens_[k - 1].begin + tokens_[k - 1].size;
        const std::size_t to = k < tokens_.size() ? tokens_[k].begin : text_.size();
        return text_.substr(from, to - from);
    }
    std::string_view tokenText(std::size_t k) const { return tokens_[k].text(text_); }

    struct Argument {
        std::size_t begin; // tokens of the argument
        std::size_t end;
        std::size_t separator; // the ",", ":" or ")" after it
    };
    // Calls visit(n, argument) for each argument bracketed by tokens_[open] and tokens_[close], in
    // order; gives their count.
    template <class Visit>
    std::size_t forEachArgument(std::size_t open, std::size_t close, Visit visit) const;
    // Appends an argument written; its type when it is one expression.
    void argumentText(const Argument& arg, std::string& out, TypedType* type = nullptr) const;
    // Appends "(" ARGS ")", argument n appended by write(n, argument, out); gives their count.
    template <class Write>
    std::size_t argumentList(std::size_t open, std::size_t close, Write write,
                             std::string& out) const;
    std::string substring(const std::string& base, std::size_t open, std::size_t close) const;
    // "(1,1)": the subscripts of an array's first element, from its lower bounds.
    std::string firstSubscripts(const TypedName& array) const;
    // Appends the arguments, bracketed from open, of a call of the procedure named by
    // tokens_[nameToken], each passed as it takes it.
    void procedureArguments(std::size_t nameToken, std::size_t open, std::size_t close,
                            std::string& out) const;

    // What a Name token is here.
    enum class Word {
        None,      // no Name token
        Fortran,   // a FORTRAN name
        CxxWord,   // a word of C++ the rules wrote (if, return, int)
        Qualified, // C++ the rules wrote (std::min, f77::range)
    };
    // What each token is to the writing, found once: every level of the descent asks for the
    // operator after its operand, and each of changes, writable and written for what a name is.
    struct TokenFacts {
        unsigned char op = 0; // its Op; none for other tokens
        Word word = Word::None;
        const TypedName* name = nullptr; // the unit's name of a Name token
        // The tree's procedure of the name; looked up only for a name that may be one.
        const TypedSignature* signature = nullptr;
        // The intrinsic of a Name before a bracket or named INTRINSIC; nullptr for others.
        const TypedIntrinsic* intrinsic = nullptr;
    };

    std::string_view text_;
    const TypedScope& scope_;
    std::vector<Token> tokens_;
    std::vector<TokenFacts> facts_;
};
