// SPDX-License-Identifier: MIT
// What the columns of a fixed-form line hold beyond the classifier's fields: the text of a
// comment line, and the short line that holds only a label.
#pragma once

#include <string_view>

// The text of a comment line (mark in column 1): from column 2, or from column 3 when column 2
// is blank, so that «CHELLO» keeps «HELLO» and «C HELLO» gives «HELLO».
std::string_view commentBody(std::string_view line);

// A line shorter than six columns whose characters other than blanks are ASCII digits, at least
// one: a label on a line of its own, not a continuation line.
bool isShortLabelLine(std::string_view line);
