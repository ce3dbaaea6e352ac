// SPDX-License-Identifier: MIT
// The runtime header that typed output includes, as the programs carry it: the bytes of
// runtime/include/f77cxx/fortran.hpp when the program was built, copied beside the outputs
// so that they compile with that folder alone.
#pragma once

#include <string_view>

std::string_view runtimeHeaderBytes();
