// SPDX-License-Identifier: MIT
// Messages about the start itself (bad options, no display, missing desktop part): written to
// standard error directly, so that whatever filters the debug channel can never hide them.
#pragma once

#include <string_view>

void startupError(std::string_view line);
