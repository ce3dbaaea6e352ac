// SPDX-License-Identifier: MIT
// The FORTRAN type names, in the order in which the type rewriting pairs them with C names, and
// what the fast tests derive from them.
#pragma once

#include <array>
#include <string_view>

inline constexpr std::array<std::string_view, 15> fortranTypeTable = {
    "CHARACTER", "BYTE",      "LOGICAL*4", "LOGICAL*2",       "LOGICAL*1",
    "LOGICAL",   "INTEGER*4", "INTEGER*2", "INTEGER",         "REAL*16",
    "REAL*8",    "REAL*4",    "REAL",      "DOUBLEPRECISION", "DOUBLE PRECISION",
};

// Every type name is at least this long, so a text that holds none of the names' heads of this
// length holds no type name.
inline constexpr std::size_t typeNameHeadLength = 4;

constexpr bool allTypeNamesHaveHeads() {
    for (std::string_view name : fortranTypeTable) {
        if (name.size() < typeNameHeadLength)
            return false;
    }
    return true;
}
static_assert(allTypeNamesHaveHeads(), "a type name is shorter than the head the tests use");

// Which characters begin some type name (in upper case, as the table holds them).
constexpr std::array<bool, 256> makeTypeNameInitials() {
    std::array<bool, 256> initials{};
    for (std::string_view name : fortranTypeTable)
        initials[static_cast<unsigned char>(name[0])] = true;
    return initials;
}
inline constexpr std::array<bool, 256> typeNameInitials = makeTypeNameInitials();

inline bool isTypeNameInitial(char c) {
    return typeNameInitials[static_cast<unsigned char>(c)];
}
