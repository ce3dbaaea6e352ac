// SPDX-License-Identifier: MIT
// Turns a counted DO statement into the head of a C for statement.
#pragma once

#include "convert/options.h"

#include <string>

// Replaces text by its head, as AutoDecIndex and EndOfStatement ask. scratch is a work buffer
// whose content is lost.
void convertDoHeader(std::string& text, std::string& scratch, const ConversionOptions& options);
