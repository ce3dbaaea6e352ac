// SPDX-License-Identifier: MIT
// The lines of a source text, as views into its bytes.
#pragma once

#include <string_view>
#include <vector>

// A line ends at LF or CR LF; a last line without a line end is a line; a lone CR is an ordinary
// character.
std::vector<std::string_view> splitSourceLines(std::string_view text);
