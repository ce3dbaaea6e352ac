// SPDX-License-Identifier: MIT
// Punctuation spacing of a masked statement text, with its constants written back as C++
// literals in the same pass: the spacing sees only code, so no literal is spaced.
#pragma once

#include "syntax/maskedText.h"

#include <string>
#include <string_view>

// Appends spacePunctuation(indent + masked) with each mark written back (pieces from
// firstPiece on): a blank after "(" and "," and before ")" unless one stands there, every
// "(  )" made "()". A mark counts as a byte other than a blank. Returns the piece after the
// last one used.
std::size_t appendSpacedUnmasked(std::string& out, std::string_view indent, std::string_view masked,
                                 const MaskedConstants& constants, std::size_t firstPiece = 0);
