// SPDX-License-Identifier: MIT
// Turns a counted DO statement into the head of a C for statement.
#pragma once

#include <string>

// Replaces text by its head; reads AutoDecIndex and EndOfStatement at every call. scratch is a
// work buffer whose content is lost.
void convertDoHeader(std::string& text, std::string& scratch);
