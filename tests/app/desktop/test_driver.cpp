// SPDX-License-Identifier: MIT
// The driver's decisions with fake dialogs: the overwrite question, progress, stopping, the
// failure report and the options left by the toolkit.
#include "app/desktop/displayCheck.h"
#include "messageCapture.h"
#include "testSupport.h"

#include "app/desktop/driver.h"
#include "desktopTestSupport.h"
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// Dialogs that answer from fields and record what they were asked to show.
struct FakeDialogs : DriverDialogs {
    std::vector<std::string> chosen;
    bool overwrite = true;
    std::size_t cancelAt = SIZE_MAX; // the first index whose progress says stop

    std::vector<std::vector<std::string>> questions;
    std::vector<std::string> progress; // "index/count path"
    int progressEnded = 0;
    std::vector<std::vector<FailedInput>> reports;

    std::vector<std::string> chooseFiles() override { return chosen; }
    bool confirmOverwrite(const std::vector<std::string>& existing) override {
        questions.push_back(existing);
        return overwrite;
    }
    bool showProgress(std::size_t index, std::size_t count, const std::string& path) override {
        progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + path);
        return index < cancelAt;
    }
    void endProgress() override { ++progressEnded; }
    void reportFailures(const std::vector<FailedInput>& failures) override {
        reports.push_back(failures);
    }
};

using DriverTest = RunTest;

TEST_F(DriverTest, TheQuestionNamesEveryExistingOutputOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> inputs;
        std::vector<const char*> existing;
        std::vector<const char*> named;
    };
    const Case cases[] = {
        {"none exists", {"a.f", "b.f"}, {}, {}},
        {"only a later one", {"a.f", "b.f", "c.f"}, {"b.cpp"}, {"b.cpp"}},
        {"in input order", {"c.f", "a.f", "b.f"}, {"a.cpp", "c.cpp"}, {"c.cpp", "a.cpp"}},
        {"two inputs, one output", {"a.f", "a.h", "a.F"}, {"a.cpp"}, {"a.cpp"}},
        {"a folder in the way", {"a.f"}, {"a.cpp/"}, {"a.cpp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const auto at = [&](const char* name) {
            return folder.filePath(QString::fromLatin1(name));
        };
        FakeDialogs dialogs;
        dialogs.overwrite = false;
        for (const char* input : c.inputs) {
            ASSERT_TRUE(writeBytes(at(input), "      X = 1\n"));
            dialogs.chosen.push_back(bytes(at(input)));
        }
        for (const char* output : c.existing) {
            const QString name = QString::fromLatin1(output);
            ASSERT_TRUE(name.endsWith(u'/') ? QDir().mkdir(at(output))
                                            : writeBytes(at(output), "old\n"));
        }
        std::vector<std::string> named;
        for (const char* output : c.named)
            named.push_back(bytes(at(output)));

        const int status = run(dialogs);
        if (named.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(dialogs.questions.empty());
        } else {
            // Refused: nothing at all is written, the existing outputs keep their bytes.
            EXPECT_EQ(status, -1);
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0], named);
            EXPECT_TRUE(dialogs.progress.empty());
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                      qsizetype(c.inputs.size() + c.existing.size()));
            for (const char* output : c.existing) {
                if (QFileInfo(at(output)).isFile()) {
                    EXPECT_EQ(readBytes(at(output)), QByteArray("old\n"));
                }
            }
        }
    }
}

TEST_F(DriverTest, StoppingAfterAFileKeepsWhatWasWritten) {
    const char* names[] = {"a.f", "b.f", "c.f", "d.f"};
    for (std::size_t cancelAt : {std::size_t(0), std::size_t(1), std::size_t(3), SIZE_MAX}) {
        SCOPED_TRACE(cancelAt);
        QTemporaryDir folder;
        FakeDialogs dialogs;
        for (const char* name : names) {
            const QString input = folder.filePath(QString::fromLatin1(name));
            ASSERT_TRUE(writeBytes(input, "      X = 1\n"));
            dialogs.chosen.push_back(bytes(input));
        }
        dialogs.cancelAt = cancelAt;
        EXPECT_EQ(run(dialogs), 0);
        const std::size_t converted = std::min(cancelAt, std::size(names));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const QString output = outputFileName(QFile::decodeName(dialogs.chosen[i].c_str()));
            EXPECT_EQ(QFile::exists(output), i < converted) << i;
        }
        // Asked before every file up to the one where the answer was to stop.
        const std::size_t asked = cancelAt < std::size(names) ? cancelAt + 1 : std::size(names);
        ASSERT_EQ(dialogs.progress.size(), asked);
        for (std::size_t i = 0; i < dialogs.progress.size(); ++i)
            EXPECT_EQ(dialogs.progress[i], std::to_string(i) + "/4 " + dialogs.chosen[i]);
        EXPECT_EQ(dialogs.progressEnded, 1);
        EXPECT_TRUE(dialogs.reports.empty());
    }
}

TEST_F(DriverTest, FailuresAreReportedOnceAfterTheLoopWithTheirReasons) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("c.f"), "      Z = 1\n"));
    ASSERT_TRUE(writeBytes(path("e.f"), "      V = 1\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("e.cpp")));
    FakeDialogs dialogs;
    dialogs.chosen = {bytes(path("a.f")), bytes(path("b.f")), bytes(path("c.f")),
                      bytes(path("e.f"))};
    MessageCapture messages;
    EXPECT_EQ(run(dialogs), 0);
    ASSERT_EQ(dialogs.reports.size(), 1u);
    const std::vector<FailedInput>& failures = dialogs.reports[0];
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, bytes(path("b.f")));
    EXPECT_EQ(failures[0].reason.rfind("cannot read", 0), 0u) << failures[0].reason;
    EXPECT_EQ(failures[1].path, bytes(path("e.f")));
    EXPECT_EQ(failures[1].reason.rfind("cannot write", 0), 0u) << failures[1].reason;
    // The debug lines are as before, and the good files were converted.
    const QStringList lines = messages.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("File IO error during ") + path("b.f")));
    EXPECT_TRUE(lines.contains(QStringLiteral("File IO error during ") + path("e.f")));
    EXPECT_EQ(readBytes(path("c.cpp")), QByteArray("Z = 1;\n"));
}

TEST_F(DriverTest, AFileArgumentAsksAndShowsNothing) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    for (const char* name : {"a.f", "missing.f"}) {
        FakeDialogs dialogs;
        MessageCapture messages;
        EXPECT_EQ(run(dialogs, {name}), 0);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.progress.empty());
        EXPECT_EQ(dialogs.progressEnded, 0);
        EXPECT_TRUE(dialogs.reports.empty());
    }
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("X = 1;\n"));
}

TEST_F(DriverTest, AnOptionLeftByTheToolkitIsAUsageError) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    const std::vector<std::vector<std::string>> calls = {
        {"-x"}, {"--bogus", "a.f"}, {"a.f", "-q"}, {"-"}};
    for (const std::vector<std::string>& arguments : calls) {
        SCOPED_TRACE(arguments[0]);
        FakeDialogs dialogs;
        dialogs.chosen = {bytes(path("a.f"))};
        MessageCapture messages;
        EXPECT_EQ(run(dialogs, arguments), 2);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.progress.empty());
        EXPECT_FALSE(QFile::exists(path("a.cpp")));
        const QStringList lines = messages.lines();
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("f77cxx: unknown option -")));
    }
    // Written as a path, such a name is a file like any other.
    ASSERT_TRUE(writeBytes(path("-x.f"), "      Y = 1\n"));
    FakeDialogs dialogs;
    EXPECT_EQ(run(dialogs, {"./-x.f"}), 0);
    EXPECT_EQ(readBytes(path("-x.cpp")), QByteArray("Y = 1;\n"));
}

// The real dialogs, driven under the offscreen platform.

} // namespace
