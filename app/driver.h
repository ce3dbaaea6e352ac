// The batch driver of the desktop program: settings, choice of inputs, the overwrite question
// and the per-file loop. The dialogs come from outside, so the driver itself needs no GUI.
#pragma once

#include <QStringList>

struct DriverDialogs {
    // The files chosen in the file-open dialog, in the order it returns them.
    QStringList (*chooseFiles)();
    // True only when the overwrite question is answered with "&Yes".
    bool (*confirmOverwrite)();
};

// Runs with the argument count and vector left after the application object took its own
// options out. Dialogs are needed only when argc < 2. Returns the exit status.
int runConverter(int argc, char** argv, const DriverDialogs* dialogs);

using RunConverterFunction = int (*)(int, char**, const DriverDialogs*);
