// SPDX-License-Identifier: MIT
// Reads one file's units for the typed writing.
#include "convert/typed/unitScan.h"

std::vector<TypedUnit> scanTypedUnits(std::string_view, const ConversionOptions&) {
    return {};
}
