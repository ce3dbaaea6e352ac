// SPDX-License-Identifier: MIT
// The condition of an IF statement as the rules convert it; its group and the THEN after it are
// read where they stand (syntax/statementKeyword.h).
#pragma once

#include <string>

// The leading IF made "if", operator words converted, white space simplified.
void convertCondition(std::string& text);
