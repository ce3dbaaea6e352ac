// SPDX-License-Identifier: MIT
// Intrinsic names beyond the table of one-form intrinsics, and the type of their values.
#include "convert/typed/scanIntrinsics.h"

#include "convert/cxxFormsIntrinsics.h"

#include <array>

namespace {

// Answers two questions about an upper-case name: whether it is an intrinsic function, and which
// type its value has. Both search one constant table from front to back; the first question also
// asks the table of one-form intrinsics, and a name found in either is enough. An entry marked
// Implicit still makes its name an intrinsic but leaves the type to the arguments. Nothing is
// changed by a call, so the calls may come in any order.
struct IntrinsicValue {
    std::string_view name; // upper case
    TypedType result;      // Implicit: the type of the arguments
};

// The intrinsics that the one-form table leaves out, and those of it whose value has a type of
// its own.
constexpr std::array<IntrinsicValue, 45> intrinsicValues = {{
    {"MOD", TypedType::Implicit},
    {"SIGN", TypedType::Implicit},
    {"ISIGN", TypedType::Integer},
    {"DSIGN", TypedType::Double},
    {"NINT", TypedType::Integer},
    {"IDNINT", TypedType::Integer},
    {"LEN", TypedType::Integer},
    {"LEN_TRIM", TypedType::Integer},
    {"ICHAR", TypedType::Integer},
    {"CHAR", TypedType::Character},
    {"INDEX", TypedType::Integer},
    {"REAL", TypedType::Real},
    {"DIM", TypedType::Implicit},
    {"IDIM", TypedType::Integer},
    {"DDIM", TypedType::Double},
    {"LGE", TypedType::Logical},
    {"LGT", TypedType::Logical},
    {"LLE", TypedType::Logical},
    {"LLT", TypedType::Logical},
    {"CMPLX", TypedType::Complex},
    {"DCMPLX", TypedType::DoubleComplex},
    {"DBLE", TypedType::Double},
    {"DFLOAT", TypedType::Double},
    {"FLOAT", TypedType::Real},
    {"SNGL", TypedType::Real},
    {"IDINT", TypedType::Integer},
    {"INT", TypedType::Integer},
    {"IFIX", TypedType::Integer},
    {"MAX0", TypedType::Integer},
    {"MIN0", TypedType::Integer},
    {"AMAX1", TypedType::Real},
    {"AMIN1", TypedType::Real},
    {"DMAX1", TypedType::Double},
    {"DMIN1", TypedType::Double},
    {"AMAX0", TypedType::Real},
    {"AMIN0", TypedType::Real},
    {"MAX1", TypedType::Integer},
    {"MIN1", TypedType::Integer},
    {"ANINT", TypedType::Implicit},
    {"DNINT", TypedType::Double},
    {"AINT", TypedType::Implicit},
    {"DINT", TypedType::Double},
    {"DPROD", TypedType::Double},
    {"DREAL", TypedType::Double},
    {"IAND", TypedType::Integer},
}};

// Names are compared whole and with their case, so «mod» finds nothing. The pointer leads into the
// constant table and stays valid; nullptr means no entry.
const IntrinsicValue* findValue(std::string_view upperName) {
    for (const IntrinsicValue& value : intrinsicValues) {
        if (value.name == upperName)
            return &value;
    }
    return nullptr;
}

} // namespace

bool isIntrinsicName(std::string_view upperName) {
    // Must stay ahead of the next test, which reads upperName[0].
    if (upperName.empty())
        return false;
    // The quick test sees only the first letter and the length, so the index search has to confirm
    // the name.
    if (mayBeIntrinsicName(upperName[0], upperName.size()) &&
        intrinsicFormIndex(upperName) != noIntrinsicForm)
        return true;
    return findValue(upperName) != nullptr;
}

TypedType intrinsicResultType(std::string_view upperName) {
    const IntrinsicValue* value = findValue(upperName);
    return value ? value->result : TypedType::Implicit;
}
