// The batch driver: reads the settings, builds the input list from the dialog or the first
// argument, asks before overwriting and converts each input in order.
#include "driver.h"

#include "../engine/conversionPass.h"
#include "infoFile.h"
#include "outputFileName.h"

#include "../engine/debugOutput.h"

#include <QFile>
#include <QFileInfo>

int runConverter(int argc, char** argv, const DriverDialogs* dialogs) {
    readInfoFile(QStringLiteral("convert.info"));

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

    if (argc == 1 && QFileInfo::exists(outputFileName(inputs.first())) &&
        !dialogs->confirmOverwrite())
        return -1;

    for (const QString& path : std::as_const(inputs)) {
        if (!convertFile(path))
            debugLine(std::string("File IO error during ") + QFile::encodeName(path).toStdString());
    }
    return 0;
}
