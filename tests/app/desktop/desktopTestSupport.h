// SPDX-License-Identifier: MIT
// The desktop suites' shared fixtures: argument vectors and a run in a fresh working folder.
#pragma once

#include "app/desktop/driver.h"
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

// An argument vector that outlives the call it is made for.
class Arguments {
  public:
    explicit Arguments(std::vector<std::string> arguments) : texts_(std::move(arguments)) {
        texts_.insert(texts_.begin(), "f77cxx");
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    int count() const { return int(texts_.size()); }
    char** vector() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};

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
