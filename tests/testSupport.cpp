// Helpers shared by the test suites.
#include "testSupport.h"

#include <QFile>
#include <QProcess>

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
    static const QString folder = [] {
        QProcess process;
        process.start(QStringLiteral(F77CXX_SHARED_DIR "/corpus/get-lapack"), QStringList());
        if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return QString();
        return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    }();
    return folder;
}
