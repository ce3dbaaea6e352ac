// SPDX-License-Identifier: MIT
// What the program hands to its desktop part when it loads it.
#pragma once

#include "app/desktop/displayCheck.h"
#include "app/desktop/driver.h"

#include <string_view>

using StartupErrorFunction = void (*)(std::string_view line);

// The program's own functions travel with the call, so the desktop part holds nothing of the
// program but its dialogs.
struct GuiStart {
    RunConverterFunction run;
    StartupErrorFunction error; // writes one start-up error line
    DisplayState display;       // as found before the toolkit was started
};

// The entry point of the desktop part, looked up by this name.
using GuiMainFunction = int (*)(int argc, char** argv, const GuiStart* start);
inline constexpr char guiMainName[] = "f77cxxGuiMain";
