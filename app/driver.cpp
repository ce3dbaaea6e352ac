// The batch driver: reads the settings, builds the input list from the dialog or the first
// argument, asks before overwriting and converts each input in order.
#include "driver.h"

#include "../engine/conversionPass.h"
#include "infoFile.h"
#include "outputFileName.h"

#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Only a click on "&Yes" continues; Enter takes "&Abort" and Escape is bound to nothing.
bool confirmOverwrite() {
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

} // namespace

int runConverter(int argc, char** argv) {
    readInfoFile(QStringLiteral("convert.info"));

    QStringList inputs;
    if (argc < 2) {
        inputs = QFileDialog::getOpenFileNames(nullptr, QString(), QString(),
                                               QStringLiteral("Program File (*.F *.f *.h)"));
    } else {
        inputs.append(QString::fromLocal8Bit(argv[1]));
    }
    if (inputs.isEmpty())
        return 0;

    if (argc == 1 && QFileInfo::exists(outputFileName(inputs.first())) && !confirmOverwrite())
        return -1;

    for (const QString& path : std::as_const(inputs)) {
        if (!convertFile(path))
            qDebug().noquote() << QString(QStringLiteral("File IO error during ") + path);
    }
    return 0;
}
