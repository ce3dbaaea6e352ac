// SPDX-License-Identifier: MIT
// The batch driver of the desktop program: settings, choice of inputs, the overwrite question
// and the per-file loop. The dialogs come from outside and only show things; which outputs
// exist, the loop and stopping it are decided here, so the driver itself needs no GUI.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct FailedInput {
    std::string path;
    std::string reason; // "cannot read: Permission denied"
};

class DriverDialogs {
  public:
    virtual ~DriverDialogs() = default;
    // The files chosen in the file-open dialog, in the order it returns them.
    virtual std::vector<std::string> chooseFiles() = 0;
    // True only when the overwrite question, which names the existing outputs, is answered
    // with "&Yes".
    virtual bool confirmOverwrite(const std::vector<std::string>& existingOutputs) = 0;
    // Called before input number index (from 0) of count is converted; false once the user
    // has asked to stop.
    virtual bool showProgress(std::size_t index, std::size_t count, const std::string& path) = 0;
    // The loop is over, finished or stopped.
    virtual void endProgress() = 0;
    // The inputs that could not be converted, in input order; called only when there are any.
    virtual void reportFailures(const std::vector<FailedInput>& failures) = 0;
};

// Runs with the argument count and vector left after the toolkit took its own options out.
// Dialogs are needed only when argc < 2, and only files chosen in them get progress and the
// failure report. Returns the exit status: 0 after a run, -1 when overwriting was refused,
// 1 without file and dialog, 2 for an unknown option.
int runConverter(int argc, char** argv, DriverDialogs* dialogs);

using RunConverterFunction = int (*)(int, char**, DriverDialogs*);

// The outputs of the inputs that exist already, each once, in input order.
std::vector<std::string> existingOutputs(const std::vector<std::string>& inputs);
