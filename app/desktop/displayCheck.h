// SPDX-License-Identifier: MIT
// Whether the display the toolkit would open is there and answers. The toolkit's X11 plugin
// aborts the process when it cannot connect, so this is asked before the toolkit starts.
#pragma once

#include <string>

enum class DisplayState {
    Usable,       // answers, or the user named a platform or Wayland display we cannot test
    Missing,      // no display at all
    NotAnswering, // a display is named, but nothing answers there in time
};

// What the process environment says about the display.
struct DisplayEnvironment {
    std::string display;        // DISPLAY
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string platform;       // QT_QPA_PLATFORM
};

DisplayEnvironment processDisplayEnvironment();

// The toolkit options "-platform NAME" and "-display NAME" in the arguments override the
// environment, as they do in the toolkit.
DisplayState checkDisplay(DisplayEnvironment environment, int argc, char** argv);

// Where an X display name "[protocol/][host]:number[.screen]" is served.
struct XDisplayAddress {
    bool valid = false;
    std::string host; // empty for the local socket; a path when it begins with "/"
    int number = 0;
};

XDisplayAddress parseXDisplay(const std::string& name);

// True when an X server at the address replies to the connection setup within about a second.
bool xDisplayAnswers(const XDisplayAddress& address);

inline constexpr char noDisplayMessage[] =
    "No display: the file dialog cannot be shown; give the file to convert as argument";
