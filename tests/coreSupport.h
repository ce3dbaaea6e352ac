// SPDX-License-Identifier: MIT
// Helpers of the conversion core's suites; they use no toolkit.
#pragma once

#include "convert/options.h"

#include <string>
#include <vector>

// The pass on lines in memory under options; returns the output lines, FileHeader lines first.
std::vector<std::string> convertLines(const std::vector<std::string>& lines,
                                      const ConversionOptions& options);
