// The file-open dialog and the overwrite question of the desktop program.
#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

QStringList chooseFilesInDialog() {
    return QFileDialog::getOpenFileNames(nullptr, QString(), QString(),
                                         QStringLiteral("Program File (*.F *.f *.h)"));
}

// Only a click on "&Yes" continues; Enter takes "&Abort" and Escape is bound to nothing.
bool confirmOverwriteInBox() {
    QMessageBox box(QMessageBox::Question, QStringLiteral("FORTRAN to Cpp:"),
                    QStringLiteral("Overwrite existing Cpp file(s)?"), QMessageBox::NoButton,
                    nullptr);
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
    QPushButton* abort = box.addButton(QStringLiteral("&Abort"), QMessageBox::ActionRole);
    box.setDefaultButton(abort);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.exec();
    return box.clickedButton() == yes;
}

const DriverDialogs& desktopDialogs() {
    static const DriverDialogs dialogs{&chooseFilesInDialog, &confirmOverwriteInBox};
    return dialogs;
}
