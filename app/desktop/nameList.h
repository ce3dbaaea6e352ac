// SPDX-License-Identifier: MIT
// The list of names that a message box shows, kept to a size that fits on a screen.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

inline constexpr std::size_t namesShown = 20;

// One name a line; beyond namesShown, the first namesShown and a last line "and N more".
std::string nameList(const std::vector<std::string>& names);
