// SPDX-License-Identifier: MIT
// The dialog suite's fixture: a run of the driver in a fresh working folder, named by Qt strings.
#pragma once

#include "app/desktop/driver.h"
#include "arguments.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::string bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// Runs with the working directory at a fresh temporary folder and the default settings.
class RunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QString path(const QString& name) const { return dir.filePath(name); }
    int run(DriverDialogs& dialogs, std::vector<std::string> arguments = {}) {
        Arguments argv(std::move(arguments));
        return runConverter(argv.count(), argv.vector(), &dialogs);
    }
    QTemporaryDir dir;
    QString previous;
};
