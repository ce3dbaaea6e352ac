// SPDX-License-Identifier: MIT
// The names a program unit declares, kept as far as they hide an intrinsic function: such a
// name stays as written in the unit's statements. One value per file's conversion, begun anew
// at every unit header.
#pragma once

#include "convert/cxxFormsIntrinsics.h"
#include "syntax/statementKind.h"

#include <bitset>
#include <cstddef>
#include <string_view>

class UnitNames {
  public:
    void clear() { declared_.reset(); }
    // Letter case ignored; a name that is no intrinsic of the table needs no record.
    void declare(std::string_view name) {
        if (name.empty() || !mayBeIntrinsicName(name[0], name.size()))
            return;
        const std::size_t row = intrinsicFormIndex(name);
        if (row != noIntrinsicForm)
            declared_.set(row);
    }
    bool declares(std::size_t intrinsicRow) const { return declared_.test(intrinsicRow); }

  private:
    std::bitset<intrinsicFormTable.size()> declared_;
};

// Notes the names that one statement declares: a unit header (PROGRAM, SUBROUTINE, FUNCTION with
// or without a type, BLOCK DATA) begins a new unit with its arguments; type declarations,
// PARAMETER, EXTERNAL, DIMENSION, SAVE and NAMELIST add their names, not the "/group/" names.
// code is the statement text with its character constants masked; kind is the classifier's, in
// either block mode.
void noteDeclaredNames(UnitNames& names, StatementKind kind, std::string_view code);
