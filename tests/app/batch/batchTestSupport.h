// SPDX-License-Identifier: MIT
// The batch suites' shared fixture: a tree of inputs in a fresh folder and the program run as
// a process or from a shell script.
#pragma once

#include "app/batch/batchReport.h"
#include "testFiles.h"
#include "testSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Runs a program to its end and hands back its exit code and both output streams, so that tests
// can compare them exactly. runBatch goes through runTool, which passes the arguments as a list,
// while runShell gives a script to /bin/sh. The fixture fills its input tree in SetUp, and tests
// pass root as the working directory, so messages can name files by short relative paths.
struct BatchRun {
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
};

inline BatchRun runTool(const QString& program, const QString& workingDirectory,
                        const QStringList& arguments, const QByteArray& input = QByteArray()) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    process.write(input);
    // Ends the input once the bytes are written; a program reading standard input would otherwise
    // wait for more until the timeout.
    process.closeWriteChannel();
    BatchRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        // A program that cannot start or runs past 60 seconds keeps exitCode -1 and empty streams.
        return run;
    }
    // A process ended by a signal gives -2, as exitCode() has a meaning only after a normal exit.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardOutput = process.readAllStandardOutput();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

inline BatchRun runBatch(const QString& workingDirectory, const QStringList& arguments,
                         const QByteArray& input = QByteArray()) {
    return runTool(QStringLiteral(F77CXX_BATCH_PROGRAM), workingDirectory, arguments, input);
}

// Runs a shell script in the folder with $B set to the batch program and $F to f77cxx, for
// redirections (/dev/full, a closed descriptor) and names that are not UTF-8 (printf).
inline BatchRun runShell(const QString& workingDirectory, const QString& script) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    // Starts from the inherited variables because setProcessEnvironment replaces the whole set,
    // PATH included.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("B"), QStringLiteral(F77CXX_BATCH_PROGRAM));
    environment.insert(QStringLiteral("F"), QStringLiteral(F77CXX_PROGRAM));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    process.closeWriteChannel();
    BatchRun run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardOutput = process.readAllStandardOutput();
    // Latin-1 maps each byte to one character, so bytes that are not UTF-8 survive for comparison.
    run.standardError = QString::fromLatin1(process.readAllStandardError());
    return run;
}

// A nest of DO loops; its output grows with the square of the depth (300 MB at 10,000).
inline QByteArray nestedLoops(int depth) {
    QByteArray source;
    // Depth 2 gives two DO lines, then two END DO lines.
    for (int i = 0; i < depth; ++i)
        source += "      DO I = 1, N\n";
    for (int i = 0; i < depth; ++i)
        source += "      END DO\n";
    return source;
}

class BatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        // QFile::copy creates no folders, so these must exist before the copies below.
        for (const char* folder : {"src/a", "src/b/deep", "other/a"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        copy("solver.f", "src/a/x.f");
        copy("sum.f", "src/b/x.f");
        copy("common.f", "src/b/deep/c.F");
        copy("parameter.f", "src/p.h");
        copy("sum.f", "other/a/x.f");
        ASSERT_TRUE(writeBytes(path("src/notes.txt"), "not FORTRAN\n"));
    }
    // The target must not exist yet: QFile::copy does not overwrite.
    void copy(const char* data, const char* to) {
        ASSERT_TRUE(QFile::copy(testDataPath(QString::fromLatin1(data)), path(to)));
    }
    QString path(const char* relative) const { return root + u'/' + QString::fromLatin1(relative); }
    // Keeps the bytes of the name as given for system calls; path() would decode \xe9 as a
    // character and encode it anew.
    std::string raw(const std::string& relative) const {
        return QFile::encodeName(root).toStdString() + '/' + relative;
    }
    // The hidden files left under the folder (temporary files of the converter).
    QStringList hiddenFiles() const {
        QStringList left;
        // Without QDir::Hidden the iterator would pass over names that start with a dot.
        QDirIterator it(
            root, QDir::Files | QDir::Hidden | QDir::System | QDir::AllDirs | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            if (it.fileName().startsWith(u'.'))
                left.append(it.filePath());
        }
        return left;
    }
    QStringList filesUnder(const char* relative) const {
        QStringList files;
        QDirIterator it(path(relative), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(path(relative)).relativeFilePath(it.next()));
        // QDirIterator promises no order, so sorting makes lists comparable.
        files.sort();
        return files;
    }
    // Deletes the tree when the fixture object, new for each test, is destroyed.
    QTemporaryDir dir;
    QString root;
};
