// SPDX-License-Identifier: MIT
// Names the C++ file written for a FORTRAN input path.
#pragma once

#include <string>
#include <string_view>

// Directory part as written + "/" + base name + ".cpp"; works on the path's bytes alone.
std::string outputFileName(std::string_view path);
