// SPDX-License-Identifier: MIT
// Names of the statement kinds, from the kind table.
#include "syntax/statementKind.h"

const char* statementKindName(StatementKind kind) {
    const std::size_t number = std::size_t(kind);
    if (number >= statementKindLimit)
        return "Unknown";
    const std::size_t row = statementKindRows[number];
    // The names are literals, so each view ends where a C string would.
    return row < std::size(statementKindTable) ? statementKindTable[row].name.data() : "Unknown";
}
