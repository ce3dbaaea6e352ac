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
// The same written into out from position start, out only ever growing (so that a buffer reused
// from line to line soon stops allocating); returns the end of what was written, and stores the
// piece after the last one used in nextPiece when it is given.
std::size_t spaceUnmaskedAt(std::string& out, std::size_t start, std::string_view indent,
                            std::string_view masked, const MaskedConstants& constants,
                            std::size_t firstPiece = 0, std::size_t* nextPiece = nullptr);
