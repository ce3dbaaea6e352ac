// SPDX-License-Identifier: MIT
// The block policy of a file: how its blocks open and close (counted or structured), the rules
// that do it, and the dialect its lines are read in. Chosen once per file from the options.
#pragma once

#include "convert/blockMode.h"
#include "convert/options.h"
#include "syntax/classifyLine.h"

struct PassState;
using RuleDispatch = void (*)(PassState&);

struct BlockPolicy {
    BlockMode mode;
    LineDialect dialect;
    // The dispatch from a statement's kind to its rule.
    RuleDispatch applyRule;
    // After continuation lines were joined to the statement.
    void (*afterJoin)(PassState&);
    // After a labelled statement that opened no brace was written.
    void (*afterLabelledStatement)(PassState&);
    // After the last line: closes what is still open.
    void (*atEndOfInput)(PassState&);
};

struct TypedInput;

// typed: the typed mode's tree, nullptr when it is off; with it, the typed policy (structured
// blocks, the typed rules in typed units).
const BlockPolicy& blockPolicyFor(const ConversionOptions& options,
                                  const TypedInput* typed = nullptr);
