// SPDX-License-Identifier: MIT
// The pieces the declarations of a typed unit are made of.
#pragma once

#include "convert/typed/typedRulesState.h"
#include "convert/typed/typedTable.h"

#include <string>
#include <string_view>
#include <vector>

// The type a letter's implicit rule gives, and a name's type in the unit (declared or implicit).
TypedType implicitType(const TypedUnit& unit, std::string_view spelling);
TypedType typeOfName(const TypedUnit& unit, std::string_view spelling);
// For each of the unit's names (by its place in the unit's names), whether the code uses it or
// a written declaration needs it (a needed array's bounds, a needed constant's value, a needed
// statement function's body), to a fixpoint.
std::vector<bool> neededNames(const TypedUnit& unit, const TypedUnitPlan& plan);
// A FORTRAN text typed as C++.
std::string declarationCode(const TypedScope& scope, std::string_view fortran);
// A dimension as a view's constructor takes it: an extent, f77::dim( lo, hi ) or f77::star.
std::string viewExtent(const TypedScope& scope, const TypedBound& bound);
// An optionally signed integer literal of at most nine digits.
bool readDeclaredInteger(std::string_view text, long long& value);
// The number of elements of a dimension, folded when both bounds are integers.
std::string extentCount(const TypedScope& scope, const TypedBound& bound);
// DATA values as C++ initializers, repeat counts written out; false when one cannot be.
bool dataInitializers(const TypedScope& scope, std::string_view values, std::string& out);
// A C++ text that holds a call: a name followed by "(".
bool callsFunction(std::string_view text);
