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

// The struct a COMMON block is declared as ("f77common_WORK") and the object that holds its
// storage ("WORK_common"; blank COMMON is "blank_common"). The header declares the object
// extern when the block could be written; typedCommonDeclared says whether it was.
std::string typedCommonType(const TypedCommon& block);
std::string typedCommonObject(const TypedCommon& block);
bool typedCommonDeclared(const TypedCommon& block);
// The struct's text: "struct f77common_WORK {\n  int N;\n  f77::fixed<double, 10> X;\n};\n".
std::string typedCommonStruct(const TypedCommon& block);
