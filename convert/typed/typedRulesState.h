// SPDX-License-Identifier: MIT
// What the typed rules know of the unit they write, read from its lines once when the pass
// enters it: the labels jumped to, the names its C++ code uses and reads (so that nothing is
// declared that the code does not use), the form of each DO loop and where its declarations go.
#pragma once

#include "convert/typed/typedTable.h"
#include "syntax/lineDialect.h"
#include "syntax/statementKind.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// How a DO loop is written.
enum class TypedLoopForm {
    Counted,           // for ( int I = lo; I <= hi; I++ ): literal step, invariant bounds
    CountedOnVariable, // for ( I = lo; I <= hi; I++ ): the same on the unit's own variable
    Range,             // for ( int I : f77::range( lo, hi, step ) )
    RangeOnVariable,   // I = lo; a trip count fixed at entry, the unit's variable stepped
    Unread,            // a head that does not read as a counted DO: kept as a "//" line
};

enum class TypedStatement; // typedRulesForms.h

struct TypedUnitPlan {
    const TypedUnit* unit = nullptr;
    // Labels that a jump names, without leading zeros: only these get a label line.
    std::unordered_set<std::string> jumpTargets;
    // For each of the unit's names (by its place in the unit's names): whether the unit's C++
    // code uses it, and reads it, outside the loops that are written with a variable of their
    // own of that name.
    static constexpr unsigned char nameUsed = 1;
    static constexpr unsigned char nameRead = 2;
    std::vector<unsigned char> nameUses;
    bool uses(std::size_t name) const { return (nameUses[name] & nameUsed) != 0; }
    bool reads(std::size_t name) const { return (nameUses[name] & nameRead) != 0; }
    std::unordered_map<std::size_t, TypedLoopForm> loops; // by the DO statement's first line
    // The loops with a variable of their own whose body uses it (by the DO's first line): the
    // others declare it [[maybe_unused]].
    std::unordered_set<std::size_t> loopVariableUsed;
    std::vector<std::string> parameterOrder; // upper case, in source order
    // What the plan read each statement as, by its first line in order, with the kind it read
    // it as: the rules take that rather than read the statement once more.
    struct Statement {
        std::size_t line;
        StatementKind kind;
        TypedStatement what;
        // A call or an assignment that is code, written ahead as finishing writes it.
        TypedWrittenText written;
    };
    std::vector<Statement> statements;
    // The first line of the first statement after the specification part (the END when there
    // is none): the typed declarations are written before it.
    std::size_t declarationsLine = 0;
    bool declarationsWritten = false;
    bool headerWritten = false;
    // The last statement was a RETURN in the unit's own block: END returns nothing more.
    bool afterReturn = false;
};

// The plan of unit, read from the statements the scan kept, with the pass's dialect.
TypedUnitPlan planTypedUnit(const TypedTree& tree, const TypedUnit& unit, LineDialect dialect);

// A label as the typed output names it: its digits without leading zeros.
std::string_view typedLabel(std::string_view label);
