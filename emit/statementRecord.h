// SPDX-License-Identifier: MIT
// What became of one statement, for reports.
#pragma once

#include "syntax/statementKind.h"

#include <cstdint>

// Its kind and whether a rule converted it or it went to the "//" form.
struct StatementRecord {
    std::int64_t lineNumber = 0; // 1-based line of the statement's initial line
    StatementKind kind = StatementKind::Other;
    bool converted = true;
};
