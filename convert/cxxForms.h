// SPDX-License-Identifier: MIT
// The C++ forms of FORTRAN-only expression syntax (CxxForms): logical constants, D exponents,
// powers and intrinsic function names. Each works on code text whose character constants are
// masked (each one is a single '\x01' byte, an operand like any other) and changes it in place.
#pragma once

#include "convert/cxxFormsUnitNames.h"

#include <string>

// .TRUE. and .FALSE., letter case ignored, become true and false. Runs before a statement's
// rule, so that no rule sees the dotted forms.
void convertLogicalConstants(std::string& code);

// A number written with a D exponent (1.0D0, .5d-3, 2.D+1) gets an e in place of the D; a D
// inside a name (X1D0) or after a dotted number part (1.2.3D0) stays.
void convertDExponents(std::string& code);

// Every X**Y becomes std::pow( X, Y ), the rightmost first, so that a chain of powers nests to
// the right. X is a name or number, or a group with the name before it; Y a signed group,
// number or name with its group. A ** without both operands stays.
void convertPowers(std::string& code);

// A name of the intrinsic table followed by "(" becomes its C++ name, unless the unit declares
// it; max and min of three or more values take an initializer list.
void convertIntrinsics(std::string& code, const UnitNames& declared);

// What a finished statement text gets: D exponents, then powers, then intrinsics (a power's
// operands are found among FORTRAN names, before any name holds "::").
void convertFinishedForms(std::string& code, const UnitNames& declared);

// convertFinishedForms in two steps, so that a text that needs no more than the first is never
// copied: the scan writes the D exponents of the size bytes at data in place and finds what the
// rewrite then does to the same text as a string.
struct FinishedTextScan {
    bool powers = false;
    std::size_t firstCall = std::string::npos; // the "(" of the first intrinsic call
    bool needsRewrite() const { return powers || firstCall != std::string::npos; }
};
FinishedTextScan scanFinishedText(char* data, std::size_t size, const UnitNames& declared);
void rewriteFinishedText(std::string& code, const FinishedTextScan& scan,
                         const UnitNames& declared);
