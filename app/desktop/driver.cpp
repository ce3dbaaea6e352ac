// SPDX-License-Identifier: MIT
// The batch driver: reads the settings, builds the input list from the dialog or the first
// argument, asks before overwriting any existing output and converts each input in order.
#include "app/desktop/driver.h"

#include "app/desktop/startupError.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "io/convertFile.h"
#include "io/infoFile.h"
#include "io/outputFileName.h"
#include "io/safeDirs.h"
#include "io/typedTreeFiles.h"
#include "source/debugOutput.h"

#include <new>
#include <optional>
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

// The folder a named file is in, as its path names it.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".")
           : slash == 0               ? std::string("/")
                                      : path.substr(0, slash);
}

// The typed mode takes the inputs as the whole tree: each is read and scanned before any is
// converted. An input that cannot be read has no units; its conversion then says why.
TypedTree scanInputs(const std::vector<std::string>& inputs, const ConversionOptions& options) {
    std::vector<TypedFile> files;
    for (const std::string& input : inputs) {
        TypedFile file;
        file.path = input;
        try {
            std::string bytes;
            if (readFileBytes(input, defaultInputLimit, bytes).ok())
                file.units = scanTypedUnits(bytes, options);
        } catch (const std::bad_alloc&) {
            file.units = std::vector<TypedUnit>();
        }
        files.push_back(std::move(file));
    }
    return buildTypedTree(std::move(files));
}

// Writes the tree's header and the runtime's copy beside every input, once per folder. A header
// changed by hand is kept, as the batch program keeps it; what is not written is a failure.
void writeTreeFiles(const std::vector<std::string>& inputs, const TypedTree& tree,
                    std::vector<FailedInput>& failures) {
    const std::string header = typedTreeHeader(tree);
    std::set<std::string> folders;
    for (const std::string& input : inputs) {
        const std::string folder = folderOf(input);
        if (!folders.insert(folder).second)
            continue;
        FolderHandle root;
        std::string reason;
        if (!openRootFolder(folder, FolderCreation::ExistingOnly, root, &reason)) {
            failures.push_back({treeFilePath(folder, typedHeaderName), "cannot write: " + reason});
            continue;
        }
        for (const TreeFileResult& written : writeTypedTreeFiles(
                 root.get(), folder, header, WritePolicy::SkipUnchanged, ChangedOutput::Keep)) {
            if (written.result.outcome != FileOutcome::Converted)
                failures.push_back({written.path, fileOutcomeReason(written.result)});
        }
    }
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
    std::optional<TypedTree> tree;
    if (options.TypedUnits != 0) {
        tree.emplace(scanInputs(inputs, options));
        writeTreeFiles(inputs, *tree, failures);
        for (const FailedInput& failed : failures)
            debugLine("File IO error during " + printableName(failed.path) + ": " + failed.reason);
    }
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (chosenInDialog && !dialogs->showProgress(i, inputs.size(), inputs[i]))
            break;
        std::string reason;
        std::optional<TypedInput> typed;
        if (tree && i < tree->files.size() && tree->files[i].path == inputs[i])
            typed.emplace(TypedInput{*tree, tree->files[i]});
        if (!convertFile(inputs[i], options, &reason, defaultInputLimit,
                         typed ? &*typed : nullptr)) {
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
