// SPDX-License-Identifier: MIT
// The global settings record with its defaults.
#include "conversionSettings.h"

ConversionSettings conversionSettings;
