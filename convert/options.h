// SPDX-License-Identifier: MIT
// The options of a conversion: built-in defaults, overridden by the info file and the command
// line of the program that owns the value, then handed to the conversion, which only reads them.
// Texts are bytes in the files' 8-bit encoding.
#pragma once

#include <string>
#include <vector>

struct ConversionOptions {
    std::string EndOfStatement = ";";
    std::string GotoLabel = "cont";
    std::string IndentString = " ";
    int IndentLength = 2;
    int AutoDecIndex = 1;
    int MaxLineLength = 85;
    // Non-zero: blocks follow the FORTRAN structure (units, DO labels, IF blocks).
    int StructuredBlocks = 0;
    // Non-zero: FORTRAN-only syntax with one plain C++ form is written in C++ (labels followed
    // by a statement, logical constants, D exponents, powers, intrinsics, arithmetic IF,
    // computed GO TO).
    int CxxForms = 0;
    // Non-zero: the units the tree's scan could read are written as typed C++ that compiles
    // (signatures, declarations, 1-based loops, "L10:;" labels); implies StructuredBlocks and
    // CxxForms. Takes effect only when the conversion is handed the tree.
    int TypedUnits = 0;
    std::vector<std::string> FileHeader;
    std::vector<std::string> ProgramHeader;
};
