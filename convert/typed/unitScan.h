// SPDX-License-Identifier: MIT
// Reads one file's units for the typed writing: headers, declarations and what the executable
// statements do with each name, before any file of the tree is converted.
#pragma once

#include "convert/options.h"
#include "convert/typed/typedTable.h"

#include <string_view>
#include <vector>

// The units of a file in source order, read with the same lines and statement kinds as the
// conversion pass (structured blocks), so that line numbers agree with the pass's.
std::vector<TypedUnit> scanTypedUnits(std::string_view bytes, const ConversionOptions& options);
