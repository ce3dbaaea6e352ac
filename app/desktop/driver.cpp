// SPDX-License-Identifier: MIT
// The batch driver: reads the settings, builds the input list from the dialog or the first
// argument, asks before overwriting any existing output and converts each input in order.
#include "app/desktop/driver.h"

#include "app/desktop/startupError.h"
#include "io/convertFile.h"
#include "io/infoFile.h"
#include "io/outputFileName.h"
#include "source/debugOutput.h"

#include <set>
#include <sys/stat.h>

namespace {

// Anything at the output's name counts, a dangling link or a folder too: it may be work.
bool somethingAt(const std::string& path) {
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
}

// Every file argument is a path; an option the toolkit did not take is a mistake, and a file
// whose name begins with "-" is written "./-name".
const char* unknownOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            return argv[i];
    }
    return nullptr;
}

} // namespace

std::vector<std::string> existingOutputs(const std::vector<std::string>& inputs) {
    std::vector<std::string> existing;
    std::set<std::string> seen;
    for (const std::string& input : inputs) {
        std::string output = outputFileName(input);
        if (somethingAt(output) && seen.insert(output).second)
            existing.push_back(std::move(output));
    }
    return existing;
}

int runConverter(int argc, char** argv, DriverDialogs* dialogs) {
    if (const char* option = unknownOption(argc, argv)) {
        startupError("f77cxx: unknown option " + std::string(option));
        startupError("Try 'f77cxx --help' for more information.");
        return 2;
    }
    ConversionOptions options;
    readInfoFile("convert.info", options);

    const bool chosenInDialog = argc < 2;
    std::vector<std::string> inputs;
    if (chosenInDialog) {
        if (!dialogs) {
            startupError("No file given and no dialog to choose one");
            return 1;
        }
        inputs = dialogs->chooseFiles();
    } else {
        inputs.emplace_back(argv[1]);
    }
    if (inputs.empty())
        return 0;

    // A file named on the command line is overwritten without asking: scripts rely on it.
    if (chosenInDialog) {
        const std::vector<std::string> existing = existingOutputs(inputs);
        if (!existing.empty() && !dialogs->confirmOverwrite(existing))
            return -1;
    }

    std::vector<FailedInput> failures;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (chosenInDialog && !dialogs->showProgress(i, inputs.size(), inputs[i]))
            break;
        std::string reason;
        if (!convertFile(inputs[i], options, &reason)) {
            debugLine("File IO error during " + inputs[i]);
            failures.push_back({inputs[i], reason});
        }
    }
    if (chosenInDialog) {
        dialogs->endProgress();
        if (!failures.empty())
            dialogs->reportFailures(failures);
    }
    return 0;
}
