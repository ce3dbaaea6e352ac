// SPDX-License-Identifier: MIT
// A FORTRAN comment written as a line of the output's "/*" block.
#pragma once

#include <string>
#include <string_view>

// "**" + text, with every "*/" of the written line (the "**" included) written "* /", so that
// no comment ends the block early.
void appendCommentLine(std::string& out, std::string_view text);
// True when "**" + text holds no "*/": the line is then written as the two parts.
bool commentLineIsPlain(std::string_view text);
std::string commentLine(std::string_view text);
