// SPDX-License-Identifier: MIT
// The declarations of a typed unit, from its table, written where its specification part
// ends: PARAMETER constants, COMMON members, array dummies' views, locals grouped by type, local
// arrays, the FUNCTION's result and statement functions, each only when the code uses it.
#pragma once

#include "convert/typed/typedRulesState.h"
#include "convert/typed/typedTable.h"

#include <string>
#include <vector>

// Appends the declaration lines (without indentation) of the scope's unit to lines.
void appendTypedDeclarations(const TypedScope& scope, const TypedUnitPlan& plan,
                             std::vector<std::string>& lines);

// The C++ object that holds a COMMON block's storage ("f77_common_WORK"; blank COMMON is
// "f77_common__BLNK_"), as the tree's header declares it; its struct is that name with "_t".
std::string typedCommonObject(const TypedCommon& common);
// The line that defines that storage, written once, in the output of the block's defining file;
// with the tree's BLOCK DATA units, the values their DATA statements give its members.
std::string typedCommonDefinition(const TypedTree& tree, const TypedCommon& common);

// DATA values (as TypedName::dataValues holds them) as C++ initializers separated by ", ",
// repeat counts written out; false when one cannot be written.
bool typedDataValues(const TypedScope& scope, std::string_view values, std::string& out);

// The C++ type of a value of the unit: "double", "f77::chars<6>"; empty when it has none (a
// name without a type under IMPLICIT NONE).
std::string typedValueType(const TypedScope& scope, TypedType type, const std::string& charLength);
