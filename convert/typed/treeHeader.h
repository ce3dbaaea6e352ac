// SPDX-License-Identifier: MIT
// The C++ signatures of procedures, as the unit's own header and as the prototypes of the
// header every typed output includes, and that header's text.
#pragma once

#include "convert/typed/typedTable.h"

#include <string>

// "int const& M, double* __restrict A_, f77::str<0> NAME" for a unit of the tree (unit given:
// its dummies' spellings are the parameter names); the types alone for a callee outside it.
std::string typedParameterList(const TypedSignature& signature, const TypedUnit* unit);
// "void DGETF2( ... )", without a ";".
std::string typedPrototype(const TypedSignature& signature, const TypedUnit* unit);
// f77cxx.hpp: the runtime's include, the COMMON blocks and every prototype of the tree.
std::string typedTreeHeader(const TypedTree& tree);

// Whether the header can declare a COMMON block's struct: its members' extents are digits and
// their types known. The header declares the storage object (typedCommonObject) extern and its
// struct as that name with "_t".
bool typedCommonDeclared(const TypedCommon& block);
// The struct's text: "struct f77_common_WORK_t {\n  int N;\n  f77::fixed<double, 10> X;\n};\n".
std::string typedCommonStruct(const TypedCommon& block);
