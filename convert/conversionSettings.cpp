// SPDX-License-Identifier: MIT
// The global settings record with its defaults.
#include "convert/conversionSettings.h"

ConversionSettings conversionSettings;
