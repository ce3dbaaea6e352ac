// SPDX-License-Identifier: MIT
// Checks that an output keeps what its source holds: no name the source lacks, every character
// constant as its C++ literal, every DO head with its variable, start and the sign of its step.
#pragma once

#include "convert/options.h"
#include "syntax/lineDialect.h"
#include "syntax/statementKind.h"

#include <string>
#include <string_view>
#include <vector>

// Names of the output (outside its literals) that neither the source holds nor the converter
// writes: a jump target, a COMMON block's instance and an escaped reserved word count as
// written.
std::vector<std::string> foreignNames(std::string_view source,
                                      const std::vector<std::string>& output,
                                      const ConversionOptions& options);

// The statements of a source as the pass joins them, with their kinds.
struct SourceStatement {
    StatementKind kind;
    std::string text;
};
std::vector<SourceStatement> joinedStatements(std::string_view source, LineDialect dialect);

// The C++ literal of every character constant of a statement, read as FORTRAN reads it.
std::vector<std::string> literalsOf(std::string_view text);

// The pieces of a source DO head: variable, start, and step (empty when there is none).
struct SourceLoop {
    std::string variable;
    std::string start;
    std::string step;
};
bool readSourceLoop(std::string_view text, SourceLoop& loop);

// What is wrong with the output head of a source loop under the options; empty when nothing.
std::string loopFault(const SourceLoop& loop, const std::string& head,
                      const ConversionOptions& options);

// The output's for heads, each joined with the lines it was cut into.
std::vector<std::string> forHeads(const std::vector<std::string>& output);

// Every fault of an output against its source under the options, one line each.
std::vector<std::string> keptTextFaults(std::string_view source,
                                        const std::vector<std::string>& output,
                                        const ConversionOptions& options, LineDialect dialect);
