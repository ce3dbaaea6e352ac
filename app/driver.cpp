// The batch driver: reads the settings, builds the input list from the dialog or the first
// argument, asks before overwriting and converts each input in order.
#include "driver.h"

#include "../engine/convertFile.h"
#include "infoFile.h"
#include "outputFileName.h"

#include "../engine/debugOutput.h"

#include <QFile>
#include <QFileInfo>

int runConverter(int argc, char** argv, const DriverDialogs* dialogs) {
    readInfoFile("convert.info");

    QStringList inputs;
    if (argc < 2) {
        if (!dialogs) {
            debugLine("No file given and no dialog to choose one");
            return 1;
        }
        inputs = dialogs->chooseFiles();
    } else {
        inputs.append(QString::fromLocal8Bit(argv[1]));
    }
    if (inputs.isEmpty())
        return 0;

    if (argc == 1 &&
        QFileInfo::exists(QFile::decodeName(QByteArray::fromStdString(
            outputFileName(QFile::encodeName(inputs.first()).toStdString())))) &&
        !dialogs->confirmOverwrite())
        return -1;

    for (const QString& path : std::as_const(inputs)) {
        const std::string pathBytes = QFile::encodeName(path).toStdString();
        if (!convertFile(pathBytes))
            debugLine("File IO error during " + pathBytes);
    }
    return 0;
}
