// SPDX-License-Identifier: MIT
// The state of one file's conversion, split by concern; statement rules read and change it
// under a fixed contract.
#pragma once

#include "convert/blockPolicy.h"
#include "convert/blockStack.h"
#include "convert/cxxFormsUnitNames.h"
#include "convert/options.h"
#include "convert/pendingDeclarations.h"
#include "convert/statementWrites.h"
#include "convert/typed/typedInput.h"
#include "convert/typed/typedRulesState.h"
#include "syntax/maskedText.h"
#include "syntax/statementKind.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The statement handed to the rule: where it stands in the input, its kind, label and text.
struct StatementInput {
    std::vector<std::string_view> sourceLines;
    std::size_t current = 0;
    StatementKind currentKind = StatementKind::Blank; // rules never change it
    // The statement's text with its character constants masked (each one constantMark, its
    // content in constants): rules rewrite the masked text and never see a constant.
    std::string statementText;
    MaskedConstants constants;
    std::string_view statementLabel; // rules never change it
};

// The unit's state, carried from statement to statement.
struct UnitState {
    int indentLevel = 0;
    int openDoCount = 0;
    bool commentBlockOpen = false;   // only the pass and the comment rule change it
    bool declarationSection = false; // only the pass changes it
    PendingDeclarations pendingDeclarations;
    // CxxForms: the names the unit declares, which keep their FORTRAN form.
    UnitNames unitNames;
};

// The structured policy's state: the blocks open, innermost last; optionally a record of every
// block closed where the source does not close it; the statement's trailing "!" comments as
// finished "//" texts, each followed by a line feed, until the pass writes them.
struct BlockState {
    std::vector<OpenBlock> openBlocks;
    std::vector<ForcedClose>* forcedCloses = nullptr;
    std::string trailingComments;
};

// Buffers reused from statement to statement.
struct ScratchBuffers {
    std::string expansion; // tab expansion of the line being classified
    std::string scratch;   // rules' work buffer
    std::string label;     // the label when it came from the expansion buffer
};

// The state of one file's conversion, owned by the conversion call, by concern. Rules read the
// input, change the text, the unit and block state, and answer in writes; only the pass writes.
struct PassState : StatementInput, UnitState, BlockState, ScratchBuffers {
    explicit PassState(const ConversionOptions& passOptions, const TypedInput* typedInput = nullptr)
        : options(passOptions), policy(blockPolicyFor(passOptions, typedInput)), typed(typedInput) {
    }

    // The options of the whole pass, only read, and the block policy they choose.
    const ConversionOptions& options;
    const BlockPolicy& policy;
    // The rule's answer, reset for every statement.
    StatementWrites writes;
    // The typed mode: the tree and this file's scan (nullptr when the mode is off), and the
    // unit the current statement belongs to (nullptr between units); typedCursor is where the
    // search for the next statement's unit starts, units being in source order.
    const TypedInput* typed = nullptr;
    const TypedUnit* typedUnit = nullptr;
    std::size_t typedCursor = 0;
    TypedUnitPlan typedPlan; // of the unit the pass is in

    // Sets typedUnit for the statement at line.
    void findTypedUnit(std::size_t line) {
        typedUnit = nullptr;
        if (!typed)
            return;
        const std::vector<TypedUnit>& units = typed->file.units;
        while (typedCursor < units.size() && units[typedCursor].lastLine < line)
            ++typedCursor;
        if (typedCursor < units.size() && units[typedCursor].firstLine <= line)
            typedUnit = &units[typedCursor];
    }
    // The statement's unit exists and the scan could read it: typed rules apply.
    bool inTypedUnit() const { return typedUnit && typedUnit->untypedReason.empty(); }
};
