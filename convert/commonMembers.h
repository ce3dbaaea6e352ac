// SPDX-License-Identifier: MIT
// What a named COMMON block holds: its name, its members by name, and which pending
// declarations declare them.
#pragma once

#include "convert/declarators.h"

#include <cstddef>
#include <string_view>
#include <vector>

// The block name between the slashes, trimmed: «COMMON / WORK / A» names the block WORK.
std::string_view commonBlockName(std::string_view betweenSlashes);

// The members of a COMMON list, by name: «A(10), N» holds A and N. Empty items name nothing.
void commonMemberNames(std::string_view list, NameSet& members);

// The positions, in list order and each once, of the declarations (type field first, end of
// statement left off) that declare a member.
void declarationsOfMembers(const std::vector<std::string_view>& declarations,
                           const NameSet& members, std::vector<std::size_t>& out);
