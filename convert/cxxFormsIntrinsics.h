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

// The row whose FORTRAN name equals the name, letter case ignored; noIntrinsicForm when none.
std::size_t intrinsicFormIndex(std::string_view name);

// C++'s max and min take more than two values only as an initializer list.
constexpr bool takesInitializerList(const IntrinsicForm& form) {
    return form.cxxName == "std::max" || form.cxxName == "std::min";
}
