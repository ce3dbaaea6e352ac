// Entry point of the desktop converter. With file arguments and no toolkit option nothing is
// ever shown, so the core application object serves and the GUI libraries are never loaded;
// otherwise the desktop half is loaded and creates the GUI application object.
#include "driver.h"

#include <QCoreApplication>
#include <QDebug>
#include <QString>

#include <dlfcn.h>
#include <string>
#include <unistd.h>

namespace {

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

using GuiMain = int (*)(int, char**, RunConverterFunction);

GuiMain loadGuiMain() {
    const std::string directory = executableDirectory();
    for (const std::string& candidate :
         {directory + "/libf77cxx-gui.so", directory + "/../lib/f77cxx/libf77cxx-gui.so"}) {
        if (void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return reinterpret_cast<GuiMain>(::dlsym(module, "f77cxxGuiMain"));
    }
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && !anyOption(argc, argv)) {
        QCoreApplication app(argc, argv);
        return runConverter(argc, argv, nullptr);
    }
    const GuiMain guiMain = loadGuiMain();
    if (!guiMain) {
        qDebug().noquote() << QStringLiteral(
            "The desktop part of f77cxx (libf77cxx-gui.so) cannot be loaded");
        return 1;
    }
    return guiMain(argc, argv, &runConverter);
}
