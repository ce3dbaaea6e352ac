// SPDX-License-Identifier: MIT
// Start-up errors go to standard error directly; the debug channel is that same stream, written
// one line per call, so they share its writer.
#include "app/desktop/startupError.h"

#include "source/debugOutput.h"

void startupError(std::string_view line) {
    debugLine(line);
}
