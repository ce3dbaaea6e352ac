// SPDX-License-Identifier: MIT
// Entry point of the desktop converter. Help, version and a named file need no toolkit at all;
// only when a dialog may be needed or a toolkit option is given is the desktop part loaded,
// and only after the display it would open has been found to answer.
#include "app/desktop/displayCheck.h"
#include "app/desktop/driver.h"
#include "app/desktop/guiStart.h"
#include "app/desktop/startupError.h"
#include "buildConfig.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

const char helpText[] =
    "Usage: f77cxx [FILE]\n"
    "Converts a fixed-form FORTRAN 77 source file into a C++ file to finish by hand, written\n"
    "next to it with the extension .cpp.\n"
    "\n"
    "  f77cxx           choose files in a file dialog; asks before replacing any existing\n"
    "                   .cpp file, shows progress on long runs and lists the files that failed\n"
    "  f77cxx FILE      convert FILE, replacing its .cpp file without asking; needs no display\n"
    "\n"
    "A FILE whose name begins with \"-\" is given as ./-name. Settings are read from\n"
    "convert.info in the working directory, if there is one. Toolkit options such as\n"
    "-platform NAME or -style NAME are passed to Qt; any other option is an error.\n"
    "\n"
    "Every output carries a record of the bytes written (the extended attribute\n"
    "user.f77cxx.sum, or the hidden file .f77cxx-sums of its folder), so that f77cxx-batch\n"
    "keeps a file finished by hand instead of replacing it.\n"
    "\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n"
    "\n"
    "To convert whole trees from the command line, see f77cxx-batch --help.\n";

const char versionText[] = "f77cxx " F77CXX_VERSION "\n";

enum class Request { Help, Version, Convert };

Request request(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return Request::Help;
        if (std::strcmp(argv[i], "--version") == 0)
            return Request::Version;
    }
    return Request::Convert;
}

int printText(const char* text) {
    if (std::fputs(text, stdout) < 0 || std::fflush(stdout) != 0) {
        startupError(std::string("f77cxx: cannot write to standard output: ") +
                     std::strerror(errno));
        return 1;
    }
    return 0;
}

bool anyOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            return true;
    }
    return false;
}

std::string executableDirectory() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return ".";
    path.resize(std::size_t(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Next to the program in the build folder, where the install layout puts it once installed.
// On failure, why is the loader's word for the last place tried.
GuiMainFunction loadGuiMain(std::string& why) {
    const std::string directory = executableDirectory();
    for (const std::string& candidate :
         {directory + "/" F77CXX_GUI_MODULE_NAME, directory + "/" F77CXX_GUI_MODULE_FROM_BINDIR}) {
        if (void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            if (void* entry = ::dlsym(module, guiMainName))
                return reinterpret_cast<GuiMainFunction>(entry);
        }
        const char* error = ::dlerror();
        why = error ? error : candidate;
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    switch (request(argc, argv)) {
    case Request::Help:
        return printText(helpText);
    case Request::Version:
        return printText(versionText);
    case Request::Convert:
        break;
    }
    if (argc >= 2 && !anyOption(argc, argv))
        return runConverter(argc, argv, nullptr);

    const GuiStart start{&runConverter, &startupError,
                         checkDisplay(processDisplayEnvironment(), argc, argv)};
    // Without options a dialog is needed for sure: no need to load the toolkit to say so.
    if (argc < 2 && start.display != DisplayState::Usable) {
        startupError(noDisplayMessage);
        return 1;
    }
    std::string why;
    const GuiMainFunction guiMain = loadGuiMain(why);
    if (!guiMain) {
        startupError("f77cxx: the desktop part cannot be loaded: " + why);
        return 1;
    }
    return guiMain(argc, argv, &start);
}
