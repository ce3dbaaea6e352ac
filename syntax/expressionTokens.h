// SPDX-License-Identifier: MIT
// Reads a masked statement or expression text as tokens: names (a C++ qualified name such as
// std::abs is one), numbers, character constant marks, operators in their FORTRAN dotted or C
// spelling, brackets, commas, colons and the assignment sign. The typed writing reads what a
// name is used as from the tokens around it, so the tokens keep where they stand in the text.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

enum class TokenKind {
    Name,       // X, DGEMM, std::abs (letters, digits, '_' and '$'; "::" joins parts)
    Integer,    // 10
    Real,       // 1.0, 1.E5, .5e-3 (no exponent letter or an E)
    Double,     // 1.0D0, .5d-3 (a D exponent)
    Constant,   // a masked character constant (one mark byte)
    Operator,   // + - * / ** // < > <= >= == != && || ! and the dotted .EQ. .AND. .NOT. ...
    Logical,    // .TRUE. .FALSE. true false
    LeftParen,  // (
    RightParen, // )
    Comma,      // ,
    Colon,      // :
    Equals,     // = (an assignment, not ==)
    Other,      // any other byte
};

struct Token {
    TokenKind kind;
    std::size_t begin; // into the text read
    std::size_t size;
    std::string_view text(std::string_view source) const { return source.substr(begin, size); }
};

// The tokens of a masked text, white space left out. A dotted word that is no operator or
// logical constant (.FOO.) is read as Other bytes and a name; "1.EQ.2" is 1, .EQ., 2. Blanks
// inside a dotted word (".AND .") are part of its token, as fixed form ignores them.
void readTokens(std::string_view masked, std::vector<Token>& tokens);
inline std::vector<Token> readTokens(std::string_view masked) {
    std::vector<Token> tokens;
    readTokens(masked, tokens);
    return tokens;
}

// The C spelling of an operator token, dotted or not: ".EQ." gives "==", ".NEQV." gives "!=",
// ".NOT." gives "!", "==" gives "=="; a FORTRAN "//" stays "//".
std::string_view cOperator(std::string_view operatorToken);

// True for .EQV., .NEQV. and .XOR.: spelled == and != in C, but binding looser than .OR.,
// where the comparisons bind tighter than .AND.
bool isEquivalenceOperator(std::string_view operatorToken);

// The index of the token that closes the bracket opened at tokens[open]; tokens.size() when
// none does.
std::size_t closingToken(const std::vector<Token>& tokens, std::size_t open);
