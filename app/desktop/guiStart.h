// SPDX-License-Identifier: MIT
// What the program hands to its desktop part when it loads it.
#pragma once

#include "app/desktop/displayCheck.h"
#include "app/desktop/driver.h"

struct GuiStart {
    RunConverterFunction run;
    DisplayState display; // as found before the toolkit was started
};

// The entry point of the desktop part, looked up by this name.
using GuiMainFunction = int (*)(int argc, char** argv, const GuiStart* start);
inline constexpr char guiMainName[] = "f77cxxGuiMain";
