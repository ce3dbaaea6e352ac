// The desktop half of the program, loaded only when a dialog may be needed or a toolkit option
// is given: it creates the GUI application object and runs the driver with the dialogs.
#include "dialogs.h"

#include <QApplication>
#include <QDebug>

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

extern "C" Q_DECL_EXPORT int f77cxxGuiMain(int argc, char** argv, RunConverterFunction run) {
    if (!hasDisplay()) {
        if (argc < 2) {
            qDebug().noquote() << QStringLiteral("No display: the file dialog cannot be shown; "
                                                 "give the file to convert as argument");
            return 1;
        }
        // A file argument needs no window; the offscreen platform lets it run on a server.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return run(argc, argv, &desktopDialogs());
}
