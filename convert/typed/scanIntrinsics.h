// SPDX-License-Identifier: MIT
// The intrinsic functions the typed reading knows by name: those with one C++ form and those
// the runtime or a cast writes, each with the type of its value where that does not follow its
// arguments.
#pragma once

#include "convert/typed/typedTable.h"

#include <string_view>

// True when the upper-case name is a FORTRAN intrinsic function.
bool isIntrinsicName(std::string_view upperName);

// The type an intrinsic's value has whatever its arguments; Implicit when it takes their type
// (ABS, MAX, MOD, ...) or the name is no intrinsic.
TypedType intrinsicResultType(std::string_view upperName);
