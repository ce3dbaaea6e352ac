// SPDX-License-Identifier: MIT
// The steps on the stack of open blocks that the structured rules share.
#include "convert/structuredBlocks.h"

const OpenBlock* innermost(const PassState& state) {
    return state.openBlocks.empty() ? nullptr : &state.openBlocks.back();
}

bool innermostIs(const PassState& state, BlockType type) {
    const OpenBlock* block = innermost(state);
    return block && block->type == type;
}

std::int64_t currentLineNumber(const PassState& state) {
    return std::int64_t(state.current) + 1;
}

void pushBlock(PassState& state, BlockType type, std::string_view label,
               std::string_view functionName) {
    const std::int64_t unitIndex = type == BlockType::Unit ? std::int64_t(state.openBlocks.size())
                                   : state.openBlocks.empty() ? -1
                                                              : state.openBlocks.back().unitIndex;
    state.openBlocks.push_back(
        {type, std::string(label), std::string(functionName), currentLineNumber(state), unitIndex});
}

// The rule then sets openBraceAfter; the pass raises the level when it writes the brace.
void openBlock(PassState& state, BlockType type, std::string_view label,
               std::string_view functionName) {
    pushBlock(state, type, label, functionName);
    state.writes.openBraceAfter = true;
}

void closeBlock(PassState& state) {
    state.openBlocks.pop_back();
    --state.indentLevel;
    state.writes.indentedLine(state.indentLevel, "}");
}

void forceClose(PassState& state, CloseCause cause, std::int64_t line) {
    if (state.forcedCloses) {
        const OpenBlock& block = state.openBlocks.back();
        state.forcedCloses->push_back({block.type, block.openedAt, line, cause});
    }
    closeBlock(state);
}

// Closes blocks until `keep` remain.
void forceCloseDownTo(PassState& state, std::size_t keep, CloseCause cause) {
    while (state.openBlocks.size() > keep)
        forceClose(state, cause, currentLineNumber(state));
}

std::string_view innermostFunctionName(const PassState& state) {
    if (state.openBlocks.empty() || state.openBlocks.back().unitIndex < 0)
        return {};
    return state.openBlocks[std::size_t(state.openBlocks.back().unitIndex)].functionName;
}

// Index of the ")" that closes the text's first parenthesized group; quoted text inside is
// skipped. npos when there is no complete group.
