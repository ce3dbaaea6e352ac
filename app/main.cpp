// Entry point of the desktop converter.
#include "driver.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDebug>

namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

bool anyOption(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i][0] == '-')
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // With file arguments and no toolkit option among them nothing is ever shown, so the
    // cheaper core application object serves.
    if (argc >= 2 && !anyOption(argc, argv)) {
        QCoreApplication app(argc, argv);
        return runConverter(argc, argv);
    }
    if (!hasDisplay()) {
        if (argc < 2) {
            qDebug().noquote() << QStringLiteral(
                "No display: the file dialog cannot be shown; give the file to convert as argument");
            return 1;
        }
        // A file argument needs no window; the offscreen platform lets it run on a server.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    return runConverter(argc, argv);
}
