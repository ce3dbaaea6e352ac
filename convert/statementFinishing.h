// SPDX-License-Identifier: MIT
// The statement's masked text finished as its kind asks: reserved words escaped, punctuation
// spaced outside constants, and each constant written back as a C++ literal in the same pass.
#pragma once

#include "convert/cxxFormsUnitNames.h"
#include "convert/typed/typedTable.h"
#include "syntax/maskedText.h"
#include "syntax/statementKind.h"

#include <cstddef>
#include <string>
#include <string_view>

// spacePunctuation(prefix + text), appended to out, without building the joined text first.
void spacePunctuationAfter(std::string_view prefix, std::string_view text, std::string& out);
std::string spacePunctuation(std::string_view text);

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

// Whether finishing escapes the reserved words as the statement's kind asks, or leaves them
// because the rule escaped them itself.
enum class ReservedWords { AsTheKindAsks, EscapedByTheRule };

// The statement finished for writing: a comment line as its rule made it; any other statement,
// as a view of buffer, its masked text with its reserved words escaped (in place) unless its
// rule did, spaced behind indent unless the kind is written as it stands, and its constants
// written back. With cxxFormsNames (CxxForms: the unit's declared names), a statement written
// as code gets the C++ forms of its finished text before its constants come back; text is then
// left holding that finished masked text. With typed (a statement of a typed unit), typedFinish
// writes the code in place of the C++ forms, then it is spaced and its constants written back.
std::string_view finishStatement(StatementKind kind, std::string& text,
                                 const MaskedConstants& constants, std::string_view indent,
                                 std::string& buffer,
                                 ReservedWords reservedWords = ReservedWords::AsTheKindAsks,
                                 const UnitNames* cxxFormsNames = nullptr,
                                 const TypedScope* typed = nullptr);
