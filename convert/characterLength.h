// SPDX-License-Identifier: MIT
// CHARACTER declarations with their lengths written as the last array bound, since C++ reads
// no «char*8 S»: «CHARACTER*6 A, B(10)» declares «A[6], B[10][6]».
#pragma once

#include <string>
#include <string_view>

// Rewrites a CHARACTER declaration's text: the keyword as written, one blank, then each
// declarator with its bounds in brackets and its length (its own, or the statement's) as the
// last bound, separated by ", ". An assumed length «*(*)» puts a «*» before the name. A length is
// digits or a parenthesized group, whose inside is kept as written.
// False, with out unchanged, when there is no length to move (a plain «CHARACTER C»), for a
// FUNCTION header and for any text that does not read as such a declaration: those keep the
// common declaration form.
bool characterLengthsAsBounds(std::string_view declaration, std::string& out);
