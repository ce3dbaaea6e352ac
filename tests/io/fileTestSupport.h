// SPDX-License-Identifier: MIT
// The file suites' shared fixtures: a fresh folder with the default settings, and names as bytes.
#pragma once

#include "emit/conversionPass.h"
#include "io/fileIo.h"
#include "io/outputFileName.h"
#include "io/replacingFile.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// A new fixture is built for each test, so changed options or leftover files do not reach the next
// one; the folder is deleted with it.
class FileTest : public ::testing::Test {
  protected:
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    ConversionOptions options;
    QTemporaryDir dir;
};

// A file that cannot be opened reads as "<missing>", which keeps it distinct from an empty file.
inline std::string rawRead(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    ssize_t got;
    // One read may return less than the buffer holds, so only 0 (end of file) or -1 (error) ends
    // the loop.
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(got));
    ::close(descriptor);
    return bytes;
}

class FileSafetyTest : public FileTest {
  protected:
    // Joins the name as bytes, so it need not be valid text.
    std::string raw(const std::string& name) const {
        return QFile::encodeName(dir.path()).toStdString() + '/' + name;
    }
    // Includes hidden files, dangling links and pipes, sorted by name for direct comparison.
    QStringList everything() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
};
