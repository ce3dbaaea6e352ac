// SPDX-License-Identifier: MIT
// The built desktop program run as a process: file arguments, displays, help, options and
// settings.
#include "app/desktop/displayCheck.h"
#include "messageCapture.h"
#include "testSupport.h"

#include "fakeXServer.h"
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

// Filled by position in the tests, so the order of the fields matters. An empty output file name
// means that standard output is captured.
struct ProgramCall {
    QString workingDirectory;
    QStringList arguments;
    QList<QPair<QString, QString>> environment; // set after the display variables are removed
    QString standardOutputFile;
};

// The initial values describe a run that did not finish; runProgram returns them unchanged after a
// timeout, so a check for a normal exit or a real exit code fails.
struct ProgramRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString standardOutput;
    QString standardError;
    qint64 milliseconds = 0;
};

// Starts the built program, waits for it and collects what it wrote. The display variables are
// taken out before the call's own are put in, so the session the tests run in has no influence,
// while a test can still set them.
ProgramRun runProgram(const ProgramCall& call) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : call.environment)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(call.workingDirectory);
    // The output then goes to that file, and standardOutput in the result stays empty.
    if (!call.standardOutputFile.isEmpty())
        process.setStandardOutputFile(call.standardOutputFile);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(F77CXX_PROGRAM), call.arguments);
    ProgramRun run;
    // Also false when the program could not be started. After the kill a second wait lets the
    // process end before its object is destroyed.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // Includes the start of the process, so limits on it need some room.
    run.milliseconds = timer.elapsed();
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

// Short form for a run without display variables and with captured output.
ProgramRun runProgram(const QString& workingDirectory, const QStringList& arguments) {
    return runProgram(ProgramCall{workingDirectory, arguments, {}, {}});
}

// Each test gets a folder of its own, removed afterwards. The program is given it as working
// directory, and the test process itself never changes directory.
class ProgramTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

// The old a.cpp is replaced without a question. Standard error is compared as a whole, so the name
// of the output must be the only message.
TEST_F(ProgramTest, FileArgumentWithoutDisplayConverts) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    const ProgramRun run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\n"));
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
}

// Converting a named file loads no toolkit library: the loader's own record of the files it
// opens names none of Qt's, while the dialog path still loads the desktop module.
TEST_F(ProgramTest, AFileArgumentLoadsNoToolkitLibrary) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    // With this variable the GNU loader writes the files it handles to standard error, where the
    // program's own messages go too.
    const ProgramRun run = runProgram(
        {dir.path(), {"a.f"}, {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}}, {}});
    EXPECT_EQ(run.exitCode, 0);
    // Shows that the loader did write its record; without this an empty record would pass the
    // check for Qt below.
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("file=libc.so.6")))
        << "the loader wrote no record: " << run.standardError.toStdString();
    EXPECT_FALSE(run.standardError.contains(QStringLiteral("libQt6")))
        << run.standardError.toStdString();
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));

    const ProgramRun dialog =
        runProgram({dir.path(), {}, {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}}, {}});
    EXPECT_EQ(dialog.exitCode, 1); // no display to show the dialog on
    // Either sign will do: the loader names the desktop module, or the program reports the display
    // before it gets that far.
    EXPECT_TRUE(dialog.standardError.contains(QStringLiteral("libf77cxx-gui.so")) ||
                dialog.standardError.contains(QStringLiteral("display")))
        << dialog.standardError.toStdString();
}

// The option takes its value along, so "a.f" is the first argument left and is converted.
TEST_F(ProgramTest, ToolkitOptionsAreTakenOutBeforeTheFileArgument) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    const ProgramRun run = runProgram(dir.path(), {"-platform", "offscreen", "a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
}

TEST_F(ProgramTest, OnlyTheFirstArgumentIsConverted) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 1\n"));
    EXPECT_EQ(runProgram(dir.path(), {"a.f", "b.f"}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(path("a.cpp")));
    EXPECT_FALSE(QFile::exists(path("b.cpp")));
}

// The name holds printf conversions, and the exact comparison shows that it is printed as text and
// never used as a format.
TEST_F(ProgramTest, MissingFileIsReportedWithItsPathUnchanged) {
    const ProgramRun run = runProgram(dir.path(), {"no %s %n.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("File IO error during no %s %n.f\n"));
}

// Covers the built program where the display check has its own tests: every unusable display ends
// in the same message and exit code 1, and not in an abort by the toolkit.
TEST_F(ProgramTest, ADisplayThatDoesNotAnswerIsLikeNone) {
    const int unused = unusedDisplayNumber();
    ASSERT_GE(unused, 0);
    FakeXServer silent(FakeXServer::Behaviour::Silent);
    ASSERT_TRUE(silent.valid());
    const QString dead = QStringLiteral(":%1").arg(unused);
    // Compared with all of standard error, so a further line from the toolkit would fail the test.
    const QString message = QString::fromLatin1(noDisplayMessage) + u'\n';
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> environment;
        QStringList arguments;
    };
    // No row names a file, so each run wants the dialog. The toolkit options in the last rows must
    // not be taken for files.
    const QList<Case> cases = {
        {"no display", {}, {}},
        {"nobody listens", {{"DISPLAY", dead}}, {}},
        {"nobody on TCP", {{"DISPLAY", QStringLiteral("localhost") + dead}}, {}},
        {"a silent server", {{"DISPLAY", QString::fromStdString(silent.display())}}, {}},
        {"X11 asked for", {{"DISPLAY", dead}, {"QT_QPA_PLATFORM", "xcb"}}, {}},
        {"with a toolkit option", {{"DISPLAY", dead}}, {"-platform", "xcb"}},
        {"with another toolkit option", {{"DISPLAY", dead}}, {"-style", "fusion"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram({dir.path(), c.arguments, c.environment, {}});
        // A program ended by a signal would be a crash exit, which the exit code alone does not
        // tell apart reliably.
        EXPECT_EQ(run.exitStatus, QProcess::NormalExit);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError, message);
        EXPECT_LT(run.milliseconds, 10000); // not a hang
    }
    // A file needs no display, whatever the display variables say.
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    for (const QStringList& arguments : {QStringList{"a.f"}, QStringList{"-platform", "xcb", "a.f"},
                                         QStringList{"-display", dead, "a.f"}}) {
        const ProgramRun run = runProgram({dir.path(), arguments, {{"DISPLAY", dead}}, {}});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
        // Removed so that the next round can only pass with an output of its own.
        ASSERT_TRUE(QFile::remove(path("a.cpp")));
    }
}

// Asked-for help is a result and not an error, hence exit code 0, standard output, and nothing on
// standard error.
TEST_F(ProgramTest, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = runProgram(dir.path(), {QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.standardError.isEmpty());
        EXPECT_TRUE(run.standardOutput.startsWith(QStringLiteral("Usage: f77cxx [FILE]\n")));
        // The help has to mention the settings file, the way to write names with a dash, the batch
        // program and the toolkit options; the wording around them is free.
        for (const char* part : {"convert.info", "./-name", "f77cxx-batch", "-platform"})
            EXPECT_TRUE(run.standardOutput.contains(QString::fromLatin1(part))) << part;
    }
    const ProgramRun version = runProgram(dir.path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, QStringLiteral("f77cxx 0.1.0\n"));
    // The options must not have been taken as names of files to write.
    EXPECT_FALSE(QFile::exists(path("--help")) || QFile::exists(path("--version")));

    // Every write to this Linux device fails as if the disk were full, so the help cannot be
    // delivered and the program has to say so with exit code 1. Systems without the device skip
    // this part.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        const ProgramRun full =
            runProgram({dir.path(), {"--help"}, {}, QStringLiteral("/dev/full")});
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_TRUE(full.standardError.startsWith(
            QStringLiteral("f77cxx: cannot write to standard output")));
    }
}

// Exit code 2 sets a usage error apart from a failed conversion, which returns 0, and from a
// missing display, which returns 1. The file does exist, so it is the dash that makes the program
// refuse it.
TEST_F(ProgramTest, AnUnknownOptionIsAUsageErrorAndDashNamesAreWrittenAsPaths) {
    ASSERT_TRUE(writeBytes(path("-x.f"), "      CALL F\n"));
    ProgramRun run = runProgram(dir.path(), {"-x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx: unknown option -x.f\n"
                                                "Try 'f77cxx --help' for more information.\n"));
    EXPECT_FALSE(QFile::exists(path("-x.cpp")));

    run = runProgram(dir.path(), {"./-x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("-x.cpp")), QByteArray("F();\n"));
}

// Puts one settings file beside the input and another in the working directory. Only the second
// may count, so label 5 becomes "L5" and not "ignored5".
TEST_F(ProgramTest, SettingsComeFromTheWorkingDirectoryOnly) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("src")));
    ASSERT_TRUE(writeBytes(path("src/a.f"), "      SUBROUTINE A\n      GOTO 5\n      END\n"));
    ASSERT_TRUE(writeBytes(path("src/convert.info"), "GotoLabel = \"ignored\"\n"));
    ASSERT_TRUE(writeBytes(path("convert.info"), "GotoLabel = \"L\"\nEndOfStatement = \" ;\"\n"
                                                 "FileHeader = */\n/*\n * Converted.\n*/\n"
                                                 "ProgramHeader = //\n//\n"));
    EXPECT_EQ(runProgram(dir.path(), {"src/a.f"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/a.cpp")),
              QByteArray("/*\n * Converted.\n*/\n//\nA()\n{\n  goto L5 ;\n}\n"));
}

// Converts one input from two working directories with equal settings. The input is named by its
// full path and the output is written beside it, so both rounds use the same two paths.
TEST_F(ProgramTest, SameInputInAnotherWorkingDirectoryGivesTheSameBytes) {
    const QByteArray settings("IndentLength = 3\nFileHeader = //\n// generated\n//\n");
    QByteArray outputs[2];
    for (int i = 0; i < 2; ++i) {
        const QString work = path(QStringLiteral("work%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(writeBytes(work + QStringLiteral("/convert.info"), settings));
        // QFile::copy does not overwrite, so it fails in the second round, where the input is
        // already there; the second condition allows for that.
        ASSERT_TRUE(
            QFile::copy(testDataPath(QStringLiteral("solver.f")), path(QStringLiteral("in.f"))) ||
            i > 0);
        ASSERT_EQ(runProgram(work, {path(QStringLiteral("in.f"))}).exitCode, 0);
        outputs[i] = readBytes(path(QStringLiteral("in.cpp")));
        // Removed after reading, so that the second round cannot compare the first round's output
        // with itself.
        QFile::remove(path(QStringLiteral("in.cpp")));
    }
    // Two empty outputs would be equal too, so the comparison needs this check first.
    EXPECT_FALSE(outputs[0].isEmpty());
    EXPECT_TRUE(outputs[0].startsWith("// generated\n//\n"));
    EXPECT_EQ(outputs[0], outputs[1]);
}

// Two settings at the edge: an indent of two billion columns has to fail the file cleanly, and a
// negative line length with a wide indent still has to convert it.
TEST_F(ProgramTest, ExtremeSettingsFailTheFileOrConvertIt) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      IF (X) THEN\n      CALL F(A, B)\n      END IF\n"));
    ASSERT_TRUE(writeBytes(path("convert.info"), "IndentLength = 2000000000\n"));
    ProgramRun run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    // The output is named before the conversion fails, so both lines appear. The exit code stays
    // 0, and no partial output is left behind.
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\nFile IO error during a.f\n"));
    EXPECT_FALSE(QFile::exists(path("a.cpp")));

    // Replaces the earlier settings; the program reads them anew on each run.
    ASSERT_TRUE(writeBytes(path("convert.info"), "MaxLineLength = -5\nIndentLength = 300\n"));
    run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    // The one nested statement gets exactly 300 spaces and stays on a single line, so the negative
    // limit does not break it up.
    EXPECT_EQ(readBytes(path("a.cpp")),
              QByteArray("if ( X ) \n{\n") + QByteArray(300, ' ') + "F( A, B );\n}\n");
}

} // namespace
