// The desktop half of the program, loaded only when a dialog may be needed or a toolkit option
// is given: it creates the GUI application object and runs the driver with the dialogs.
#include "dialogs.h"
#include "guiStart.h"
#include "startupError.h"

#include <QApplication>

namespace {

// A platform named on the command line outranks the environment.
void useOffscreenPlatform(int argc, char** argv) {
    static char offscreen[] = "offscreen";
    qputenv("QT_QPA_PLATFORM", offscreen);
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            argv[++i] = offscreen;
    }
}

} // namespace

extern "C" Q_DECL_EXPORT int f77cxxGuiMain(int argc, char** argv, const GuiStart* start) {
    if (start->display != DisplayState::Usable) {
        // The toolkit still has to take its own options out to tell whether a file was given;
        // the offscreen platform lets it do so, and lets a file be converted, on no display.
        useOffscreenPlatform(argc, argv);
        QApplication app(argc, argv);
        if (argc < 2) {
            startupError(noDisplayMessage);
            return 1;
        }
        return start->run(argc, argv, nullptr);
    }
    QApplication app(argc, argv);
    DesktopDialogs dialogs;
    return start->run(argc, argv, &dialogs);
}
