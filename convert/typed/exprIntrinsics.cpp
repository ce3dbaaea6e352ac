// SPDX-License-Identifier: MIT
// The typed forms of FORTRAN's intrinsic functions. C++ functions that compute exactly what
// FORTRAN does are used as they are; the rest come from the runtime (f77::).
#include "convert/typed/exprIntrinsics.h"

namespace {

using Form = TypedIntrinsic::Form;
constexpr TypedType Same = TypedType::Implicit;
constexpr TypedType Int = TypedType::Integer;
constexpr TypedType Real = TypedType::Real;
constexpr TypedType Dbl = TypedType::Double;
constexpr TypedType Logical = TypedType::Logical;
constexpr TypedType Text = TypedType::Character;

constexpr TypedIntrinsic typedIntrinsics[] = {
    {"ABS", "std::abs", Form::Call, Same, {}},
    {"IABS", "std::abs", Form::Call, Int, {}},
    {"DABS", "std::abs", Form::Call, Dbl, {}},
    {"SQRT", "std::sqrt", Form::Call, Same, {}},
    {"DSQRT", "std::sqrt", Form::Call, Dbl, {}},
    {"EXP", "std::exp", Form::Call, Same, {}},
    {"DEXP", "std::exp", Form::Call, Dbl, {}},
    {"LOG", "std::log", Form::Call, Same, {}},
    {"ALOG", "std::log", Form::Call, Real, {}},
    {"DLOG", "std::log", Form::Call, Dbl, {}},
    {"LOG10", "std::log10", Form::Call, Same, {}},
    {"ALOG10", "std::log10", Form::Call, Real, {}},
    {"DLOG10", "std::log10", Form::Call, Dbl, {}},
    {"SIN", "std::sin", Form::Call, Same, {}},
    {"DSIN", "std::sin", Form::Call, Dbl, {}},
    {"COS", "std::cos", Form::Call, Same, {}},
    {"DCOS", "std::cos", Form::Call, Dbl, {}},
    {"TAN", "std::tan", Form::Call, Same, {}},
    {"DTAN", "std::tan", Form::Call, Dbl, {}},
    {"ASIN", "std::asin", Form::Call, Same, {}},
    {"DASIN", "std::asin", Form::Call, Dbl, {}},
    {"ACOS", "std::acos", Form::Call, Same, {}},
    {"DACOS", "std::acos", Form::Call, Dbl, {}},
    {"ATAN", "std::atan", Form::Call, Same, {}},
    {"DATAN", "std::atan", Form::Call, Dbl, {}},
    {"ATAN2", "std::atan2", Form::Call, Same, {}},
    {"DATAN2", "std::atan2", Form::Call, Dbl, {}},
    {"SINH", "std::sinh", Form::Call, Same, {}},
    {"DSINH", "std::sinh", Form::Call, Dbl, {}},
    {"COSH", "std::cosh", Form::Call, Same, {}},
    {"DCOSH", "std::cosh", Form::Call, Dbl, {}},
    {"TANH", "std::tanh", Form::Call, Same, {}},
    {"DTANH", "std::tanh", Form::Call, Dbl, {}},
    {"MAX", "max", Form::Extremum, Same, {}},
    {"MAX0", "max", Form::Extremum, Int, {}},
    {"AMAX1", "max", Form::Extremum, Real, {}},
    {"DMAX1", "max", Form::Extremum, Dbl, {}},
    {"MAX1", "max", Form::Extremum, Int, "int"},
    {"AMAX0", "max", Form::Extremum, Real, "float"},
    {"MIN", "min", Form::Extremum, Same, {}},
    {"MIN0", "min", Form::Extremum, Int, {}},
    {"AMIN1", "min", Form::Extremum, Real, {}},
    {"DMIN1", "min", Form::Extremum, Dbl, {}},
    {"MIN1", "min", Form::Extremum, Int, "int"},
    {"AMIN0", "min", Form::Extremum, Real, "float"},
    {"MOD", "f77::mod", Form::Call, Same, {}},
    {"AMOD", "f77::mod", Form::Call, Real, {}},
    {"DMOD", "f77::mod", Form::Call, Dbl, {}},
    {"SIGN", "f77::sign", Form::Call, Same, {}},
    {"ISIGN", "f77::sign", Form::Call, Int, {}},
    {"DSIGN", "f77::sign", Form::Call, Dbl, {}},
    {"DIM", "f77::fdim", Form::Call, Same, {}},
    {"IDIM", "f77::fdim", Form::Call, Int, {}},
    {"DDIM", "f77::fdim", Form::Call, Dbl, {}},
    {"DPROD", "f77::dprod", Form::Call, Dbl, {}},
    {"NINT", "f77::nint", Form::Call, Int, {}},
    {"IDNINT", "f77::nint", Form::Call, Int, {}},
    {"ANINT", "f77::anint", Form::Call, Same, {}},
    {"DNINT", "f77::anint", Form::Call, Dbl, {}},
    {"AINT", "f77::aint", Form::Call, Same, {}},
    {"DINT", "f77::aint", Form::Call, Dbl, {}},
    {"INT", "int", Form::Call, Int, {}},
    {"IFIX", "int", Form::Call, Int, {}},
    {"IDINT", "int", Form::Call, Int, {}},
    {"REAL", "float", Form::Call, Real, {}},
    {"FLOAT", "float", Form::Call, Real, {}},
    {"SNGL", "float", Form::Call, Real, {}},
    {"DBLE", "double", Form::Call, Dbl, {}},
    {"DFLOAT", "double", Form::Call, Dbl, {}},
    {"LEN", "f77::len", Form::Call, Int, {}},
    {"LEN_TRIM", "f77::len_trim", Form::Call, Int, {}},
    {"ICHAR", "f77::ichar", Form::Call, Int, {}},
    {"CHAR", "f77::character", Form::Call, Text, {}},
    {"INDEX", "f77::index", Form::Call, Int, {}},
    {"LGE", "f77::lge", Form::Call, Logical, {}},
    {"LGT", "f77::lgt", Form::Call, Logical, {}},
    {"LLE", "f77::lle", Form::Call, Logical, {}},
    {"LLT", "f77::llt", Form::Call, Logical, {}},
    {"IAND", "f77::iand", Form::Call, Int, {}},
    {"IOR", "f77::ior", Form::Call, Int, {}},
    {"IEOR", "f77::ieor", Form::Call, Int, {}},
    {"NOT", "f77::inot", Form::Call, Int, {}},
    {"ISHFT", "f77::ishft", Form::Call, Int, {}},
    {"BTEST", "f77::btest", Form::Call, Logical, {}},
    {"IBSET", "f77::ibset", Form::Call, Int, {}},
    {"IBCLR", "f77::ibclr", Form::Call, Int, {}},
    {"HUGE", "f77::huge", Form::Call, Same, {}},
    {"TINY", "f77::tiny", Form::Call, Same, {}},
    {"EPSILON", "f77::epsilon", Form::Call, Same, {}},
    {"DIGITS", "f77::digits", Form::Call, Int, {}},
    {"RADIX", "f77::radix", Form::Call, Int, {}},
    {"MAXEXPONENT", "f77::maxexponent", Form::Call, Int, {}},
    {"MINEXPONENT", "f77::minexponent", Form::Call, Int, {}},
    {"ACHAR", "f77::character", Form::Call, Text, {}},
};

} // namespace

const TypedIntrinsic* findTypedIntrinsic(std::string_view upperName) {
    for (const TypedIntrinsic& row : typedIntrinsics) {
        if (row.fortranName == upperName)
            return &row;
    }
    return nullptr;
}
