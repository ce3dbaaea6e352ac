// SPDX-License-Identifier: MIT
// The intrinsic functions typed C++ writes in a form of their own: the C++ function or cast
// each becomes and the type of its value. The one table of that knowledge for typed writing.
#pragma once

#include "convert/typed/typedTable.h"

#include <string_view>

struct TypedIntrinsic {
    enum class Form {
        Call,      // cxxName(ARGS)
        Extremum,  // std::max/std::min for two arguments of one type, else the f77:: variadic one
        Unwritten, // an array intrinsic of later FORTRAN (MAXLOC): typed C++ does not write it
    };
    std::string_view fortranName; // upper case
    std::string_view cxxName;
    Form form = Form::Call;
    // The value's type; Implicit: that of the arguments (the widest of them).
    TypedType result = TypedType::Implicit;
    // A cast around the value when the name's result type is not its arguments' (MAX1, AMAX0).
    std::string_view cast;
};

// The row of an upper-case intrinsic name; nullptr for a name that is no intrinsic.
const TypedIntrinsic* findTypedIntrinsic(std::string_view upperName);
