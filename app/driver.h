// The batch driver of the desktop program: settings, choice of inputs, the overwrite question
// and the per-file loop.
#pragma once

// Runs with the argument count and vector left after the application object took its own
// options out. Needs a GUI application object when argc < 2. Returns the exit status.
int runConverter(int argc, char** argv);
