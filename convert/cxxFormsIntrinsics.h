// SPDX-License-Identifier: MIT
// The FORTRAN intrinsic functions that have one C++ function whatever the argument types, and
// the lookup of a name in that table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

struct IntrinsicForm {
    std::string_view fortranName; // upper case
    std::string_view cxxName;
};

inline constexpr std::array<IntrinsicForm, 62> intrinsicFormTable = {{
    {"ABS", "std::abs"},      {"IABS", "std::abs"},      {"DABS", "std::abs"},
    {"CABS", "std::abs"},     {"SQRT", "std::sqrt"},     {"DSQRT", "std::sqrt"},
    {"CSQRT", "std::sqrt"},   {"EXP", "std::exp"},       {"DEXP", "std::exp"},
    {"CEXP", "std::exp"},     {"LOG", "std::log"},       {"ALOG", "std::log"},
    {"DLOG", "std::log"},     {"CLOG", "std::log"},      {"LOG10", "std::log10"},
    {"ALOG10", "std::log10"}, {"DLOG10", "std::log10"},  {"SIN", "std::sin"},
    {"DSIN", "std::sin"},     {"CSIN", "std::sin"},      {"COS", "std::cos"},
    {"DCOS", "std::cos"},     {"CCOS", "std::cos"},      {"TAN", "std::tan"},
    {"DTAN", "std::tan"},     {"ASIN", "std::asin"},     {"DASIN", "std::asin"},
    {"ACOS", "std::acos"},    {"DACOS", "std::acos"},    {"ATAN", "std::atan"},
    {"DATAN", "std::atan"},   {"ATAN2", "std::atan2"},   {"DATAN2", "std::atan2"},
    {"SINH", "std::sinh"},    {"DSINH", "std::sinh"},    {"COSH", "std::cosh"},
    {"DCOSH", "std::cosh"},   {"TANH", "std::tanh"},     {"DTANH", "std::tanh"},
    {"MAX", "std::max"},      {"MAX0", "std::max"},      {"AMAX1", "std::max"},
    {"DMAX1", "std::max"},    {"MIN", "std::min"},       {"MIN0", "std::min"},
    {"AMIN1", "std::min"},    {"DMIN1", "std::min"},     {"AMOD", "std::fmod"},
    {"DMOD", "std::fmod"},    {"SIGN", "std::copysign"}, {"DSIGN", "std::copysign"},
    {"DBLE", "double"},       {"DFLOAT", "double"},      {"FLOAT", "float"},
    {"SNGL", "float"},        {"IDINT", "int"},          {"INT", "int"},
    {"IFIX", "int"},          {"CONJG", "std::conj"},    {"DCONJG", "std::conj"},
    {"AIMAG", "std::imag"},   {"DIMAG", "std::imag"},
}};

inline constexpr std::size_t noIntrinsicForm = intrinsicFormTable.size();

constexpr std::size_t longestIntrinsicNameIn(const decltype(intrinsicFormTable)& table) {
    std::size_t longest = 0;
    for (const IntrinsicForm& form : table)
        longest = form.fortranName.size() > longest ? form.fortranName.size() : longest;
    return longest;
}
// No longer name can be an intrinsic of the table.
inline constexpr std::size_t longestIntrinsicName = longestIntrinsicNameIn(intrinsicFormTable);

// For each upper-case initial, bit n set when some name of the table has n letters: one test
// turns away most names before any is compared.
constexpr std::array<unsigned, 26>
intrinsicLengthsByInitialIn(const decltype(intrinsicFormTable)& table) {
    std::array<unsigned, 26> lengths{};
    for (const IntrinsicForm& form : table)
        lengths[std::size_t(form.fortranName[0] - 'A')] |= 1u << form.fortranName.size();
    return lengths;
}
inline constexpr std::array<unsigned, 26> intrinsicLengthsByInitial =
    intrinsicLengthsByInitialIn(intrinsicFormTable);

constexpr std::array<bool, 256> intrinsicLastBytesIn(const decltype(intrinsicFormTable)& table) {
    std::array<bool, 256> last{};
    for (const IntrinsicForm& form : table) {
        const char c = form.fortranName.back();
        last[static_cast<unsigned char>(c)] = true;
        if (c >= 'A' && c <= 'Z')
            last[static_cast<unsigned char>(c + 32)] = true;
    }
    return last;
}
// The bytes that end some name of the table, in either letter case.
inline constexpr std::array<bool, 256> intrinsicLastBytes =
    intrinsicLastBytesIn(intrinsicFormTable);

inline bool mayEndIntrinsicName(char c) {
    return intrinsicLastBytes[static_cast<unsigned char>(c)];
}

// True when some name of the table has the initial (either letter case) and the length.
inline bool mayBeIntrinsicName(char initial, std::size_t length) {
    const char upper = (initial >= 'a' && initial <= 'z') ? char(initial - 32) : initial;
    return upper >= 'A' && upper <= 'Z' && length <= longestIntrinsicName &&
           (intrinsicLengthsByInitial[std::size_t(upper - 'A')] >> length & 1u) != 0;
}

// The row whose FORTRAN name equals the name, letter case ignored; noIntrinsicForm when none.
std::size_t intrinsicFormIndex(std::string_view name);

// C++'s max and min take more than two values only as an initializer list.
constexpr bool takesInitializerList(const IntrinsicForm& form) {
    return form.cxxName == "std::max" || form.cxxName == "std::min";
}
