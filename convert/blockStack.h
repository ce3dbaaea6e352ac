// SPDX-License-Identifier: MIT
// The blocks a structured conversion holds open, and the record of each block that the source
// did not close itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class BlockType { Unit, If, Do, DoWhile };

struct OpenBlock {
    BlockType type = BlockType::Unit;
    std::string label;         // a DO's terminal label; empty for none
    std::string functionName;  // a unit's function name; empty for other units
    std::int64_t openedAt = 0; // 1-based line of the statement that opened it
    // Index on the stack of the innermost unit holding this block (itself for a unit), or -1:
    // a RETURN finds its function's name without walking the loops it sits in.
    std::int64_t unitIndex = -1;
};

enum class CloseCause { End, NewUnit, EndOfFile };

// A block closed where the source's structure does not close it.
struct ForcedClose {
    BlockType type = BlockType::Unit;
    std::int64_t openedAt = 0;
    std::int64_t closedAt = 0; // 1-based line of the END or unit header; the last line at the end
    CloseCause cause = CloseCause::End;
};

const char* blockTypeName(BlockType type);
const char* closeCauseName(CloseCause cause);

// Labels are equal when both are all digits of the same value ("010" and "10"), otherwise when
// the texts are equal.
bool labelsEqual(std::string_view a, std::string_view b);

// The terminal label of a DO statement: the digits after "DO" and optional white space.
std::string_view doTerminalLabel(std::string_view text);
