// SPDX-License-Identifier: MIT
// The steps on the stack of open blocks that the structured rules share.
#pragma once

#include "convert/passState.h"

#include <cstdint>
#include <string_view>

const OpenBlock* innermost(const PassState& state);
bool innermostIs(const PassState& state, BlockType type);
std::int64_t currentLineNumber(const PassState& state);
void pushBlock(PassState& state, BlockType type, std::string_view label = {},
               std::string_view functionName = {});
// Pushes the block; the pass raises the level when it writes the brace the rule asks for.
void openBlock(PassState& state, BlockType type, std::string_view label = {},
               std::string_view functionName = {});
// Pops the innermost block and answers its "}" one level further out.
void closeBlock(PassState& state);
// Closes the innermost block where the source does not, and records it.
void forceClose(PassState& state, CloseCause cause, std::int64_t line);
// Closes blocks until `keep` remain.
void forceCloseDownTo(PassState& state, std::size_t keep, CloseCause cause);
// The function name of the innermost unit; empty outside a FUNCTION.
std::string_view innermostFunctionName(const PassState& state);
