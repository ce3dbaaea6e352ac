// SPDX-License-Identifier: MIT
// Where a finished statement line longer than MaxLineLength is cut. A cut never falls inside a
// C++ string literal of the line, nor inside a name, a number or an operator.
#pragma once

#include <cstddef>
#include <string_view>

// How far before MaxLineLength the search for a break character starts.
inline constexpr int breakSearchBackOff = 15;
// The fallback cut stands at or before MaxLineLength minus this.
inline constexpr int fallbackCutBackOff = 5;
inline constexpr std::size_t noCut = std::string_view::npos;

// The position of the last character of the head of the line prefix + tail: the first ")",
// else the first ",", else the first blank outside literals from MaxLineLength - 15 to
// MaxLineLength (one in the leading blanks gives a head of blanks, which the caller refuses);
// else the last blank outside literals past the leading blanks at or before
// MaxLineLength - 5, else the first one after it. noCut when there is none, or when
// MaxLineLength is below 5: the line is then written whole.
std::size_t cutPosition(std::string_view prefix, std::string_view tail, int maxLineLength);
