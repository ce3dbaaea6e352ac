// SPDX-License-Identifier: MIT
// Helpers shared by the test suites.
#include "testSupport.h"

#include <QFile>
#include <QProcess>
#include <fcntl.h>
#include <unistd.h>

QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

QString testDataPath(const QString& name) {
    return QStringLiteral(F77CXX_TEST_DATA) + u'/' + name;
}

QString corpusFolder() {
    // The fixture that fetched the corpus left its folder here; run alone, a suite looks for a
    // corpus already on the machine and never waits for a download.
    static const QString folder = [] {
        QString found =
            QString::fromLocal8Bit(readBytes(QStringLiteral(F77CXX_CORPUS_FOLDER_FILE))).trimmed();
        if (found.isEmpty() && !QFile::exists(QStringLiteral(F77CXX_CORPUS_FOLDER_FILE))) {
            QProcess process;
            process.start(QStringLiteral(F77CXX_SHARED_DIR "/corpus/get-lapack"), QStringList());
            if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
                process.exitCode() == 0)
                found = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
            else
                process.kill();
        }
        return found;
    }();
    return folder;
}
