// SPDX-License-Identifier: MIT
// The debug-output channel: one line per message on standard error, written unchanged (a "%" in
// a path or value has no special meaning). No toolkit is needed to write it.
#pragma once

#include <string_view>

void debugLine(std::string_view line);
