// SPDX-License-Identifier: MIT
// Names the C++ file written for a FORTRAN input path.
#include "io/outputFileName.h"

std::string outputFileName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The path text is kept as written: "/x.f" has the empty directory part, "a/./b.f" stays.
    const std::string_view directory =
        slash == std::string_view::npos ? std::string_view(".") : path.substr(0, slash);
    const std::string_view component =
        slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = component.rfind('.');
    const std::string_view base =
        dot == std::string_view::npos ? component : component.substr(0, dot);
    std::string result;
    result.reserve(directory.size() + base.size() + 5);
    result.append(directory).append("/").append(base).append(".cpp");
    return result;
}
