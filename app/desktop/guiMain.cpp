// SPDX-License-Identifier: MIT
// The desktop half of the program, loaded only when a dialog may be needed or a toolkit option
// is given: it creates the GUI application object and runs the driver with the dialogs.
#include "app/desktop/dialogs.h"
#include "app/desktop/guiStart.h"

#include <QApplication>

namespace {

// A platform named on the command line outranks the environment, and the X11 option
// "-display NAME" would be left over for the driver as an unknown option.
void useOffscreenPlatform(int& argc, char** argv) {
    static char offscreen[] = "offscreen";
    qputenv("QT_QPA_PLATFORM", offscreen);
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const bool withValue = i + 1 < argc;
        if (withValue &&
            (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)) {
            argv[kept++] = argv[i++];
            argv[kept++] = offscreen;
        } else if (withValue &&
                   (qstrcmp(argv[i], "-display") == 0 || qstrcmp(argv[i], "--display") == 0)) {
            ++i;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argv[kept] = nullptr;
    argc = kept;
}

} // namespace

extern "C" Q_DECL_EXPORT int f77cxxGuiMain(int argc, char** argv, const GuiStart* start) {
    if (start->display != DisplayState::Usable) {
        // The toolkit still has to take its own options out to tell whether a file was given;
        // the offscreen platform lets it do so, and lets a file be converted, on no display.
        useOffscreenPlatform(argc, argv);
        // Nothing is ever shown here, so the toolkit's remarks on its setup are noise next to
        // the one line that says what is wrong.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        QApplication app(argc, argv);
        if (argc < 2) {
            start->error(noDisplayMessage);
            return 1;
        }
        return start->run(argc, argv, nullptr);
    }
    QApplication app(argc, argv);
    DesktopDialogs dialogs;
    return start->run(argc, argv, &dialogs);
}
