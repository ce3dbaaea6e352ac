// SPDX-License-Identifier: MIT
// The one table of FORTRAN types: each spelling the type rewriting looks for, its C spelling,
// and the words a type statement of it begins with; and what the classifier, the rewriting and
// the unit headers derive from it.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct FortranTypeRow {
    // As the type rewriting finds it, letter case ignored, a blank standing for any white space
    // or none (DOUBLE PRECISION is also DOUBLE  PRECISION and DoublePrecision), white space
    // allowed around a "*" (REAL * 8); rows in the order it replaces them.
    std::string_view spelling;
    // Its C name; empty for a type the rewriting leaves as written. DOUBLE COMPLEX, which has no
    // C name, is written in its one upper-case spelling: reserved-word escaping would otherwise
    // leave «double complex» half in upper case.
    std::string_view cSpelling;
    // The lower-case words that begin a statement of the type; the second, when there is one,
    // after any white space (DOUBLEPRECISION too). A length (*8, *(*)) may follow.
    std::string_view firstWord;
    std::string_view secondWord;
};

inline constexpr FortranTypeRow fortranTypes[] = {
    {"CHARACTER", "char", "character", {}},
    {"BYTE", "char", "byte", {}},
    {"LOGICAL*4", "int", "logical", {}},
    {"LOGICAL*2", "short", "logical", {}},
    {"LOGICAL*1", "char", "logical", {}},
    {"LOGICAL", "int", "logical", {}},
    {"INTEGER*4", "int", "integer", {}},
    {"INTEGER*2", "short", "integer", {}},
    {"INTEGER", "int", "integer", {}},
    {"REAL*16", "long double", "real", {}},
    {"REAL*8", "double", "real", {}},
    {"REAL*4", "float", "real", {}},
    {"REAL", "float", "real", {}},
    {"DOUBLE PRECISION", "double", "double", "precision"},
    {"DOUBLE COMPLEX", "DOUBLE COMPLEX", "double", "complex"},
    {"COMPLEX", {}, "complex", {}},
};

constexpr std::size_t rewrittenTypeCount() {
    std::size_t count = 0;
    for (const FortranTypeRow& row : fortranTypes)
        count += row.cSpelling.empty() ? 0 : 1;
    return count;
}

// The spellings that the type rewriting replaces, in its order, and their C names beside them.
template <bool cSide>
constexpr std::array<std::string_view, rewrittenTypeCount()> makeRewrittenTypes() {
    std::array<std::string_view, rewrittenTypeCount()> names{};
    std::size_t n = 0;
    for (const FortranTypeRow& row : fortranTypes) {
        if (!row.cSpelling.empty())
            names[n++] = cSide ? row.cSpelling : row.spelling;
    }
    return names;
}
inline constexpr std::array<std::string_view, rewrittenTypeCount()> fortranTypeTable =
    makeRewrittenTypes<false>();
inline constexpr std::array<std::string_view, rewrittenTypeCount()> cTypeTable =
    makeRewrittenTypes<true>();

// The distinct word pairs that begin a type statement, in table order.
struct TypeWords {
    std::string_view first;
    std::string_view second;
};
constexpr std::size_t typeWordCount() {
    std::size_t count = 0;
    for (std::size_t r = 0; r < std::size(fortranTypes); ++r) {
        bool seen = false;
        for (std::size_t e = 0; e < r; ++e)
            seen = seen || (fortranTypes[e].firstWord == fortranTypes[r].firstWord &&
                            fortranTypes[e].secondWord == fortranTypes[r].secondWord);
        count += seen ? 0 : 1;
    }
    return count;
}
constexpr std::array<TypeWords, typeWordCount()> makeTypeWords() {
    std::array<TypeWords, typeWordCount()> words{};
    std::size_t n = 0;
    for (const FortranTypeRow& row : fortranTypes) {
        bool seen = false;
        for (std::size_t e = 0; e < n; ++e)
            seen = seen || (words[e].first == row.firstWord && words[e].second == row.secondWord);
        if (!seen)
            words[n++] = {row.firstWord, row.secondWord};
    }
    return words;
}
inline constexpr std::array<TypeWords, typeWordCount()> typeWordTable = makeTypeWords();

// Which characters begin some type (in upper case).
constexpr std::array<bool, 256> makeTypeNameInitials() {
    std::array<bool, 256> initials{};
    for (const FortranTypeRow& row : fortranTypes)
        initials[static_cast<unsigned char>(row.spelling[0])] = true;
    return initials;
}
inline constexpr std::array<bool, 256> typeNameInitials = makeTypeNameInitials();

inline bool isTypeNameInitial(char c) {
    return typeNameInitials[static_cast<unsigned char>(c)];
}
