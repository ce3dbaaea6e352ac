// SPDX-License-Identifier: MIT
// Comments written after "!": whole comment lines, and the trailing comment of a statement line.
#pragma once

#include <cstddef>
#include <string_view>

// Whether the reader takes "!" as the start of a comment: a dialect of the source, not of FORTRAN
// 77, where "!" is an ordinary character.
enum class BangComments { Ignored, Recognized };

inline constexpr std::size_t noBangComment = std::string_view::npos;

// Position of the "!" that makes the line a comment line: its first character other than white
// space, standing in any column but 6. The line is tab-expanded. noBangComment when it is no
// such line.
std::size_t bangCommentLineMark(std::string_view line);

// Position of the first "!" outside a character constant (opened and closed by the same
// apostrophe or double quotation mark) in a statement text, or noBangComment.
std::size_t bangCommentStart(std::string_view text);
