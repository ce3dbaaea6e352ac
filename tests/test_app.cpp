// The program end to end: the dialog and the question box driven under the offscreen platform,
// and the built program run as a process.
#include "app/dialogs.h"
#include "messageCapture.h"
#include "testSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers the modal widgets as they come up, one handler per widget, in order. A widget that
// no handler expects is closed, so a failing test never hangs in a dialog.
class ModalDriver {
  public:
    using Handler = std::function<void(QWidget*)>;
    explicit ModalDriver(QList<Handler> handlers) : handlers_(std::move(handlers)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    int handled() const { return handled_; }
    bool unexpected() const { return unexpected_; }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (modal == last_) {
            // Still up long after its handler ran: give up on it rather than hang.
            if (++stalled_ > 250) {
                unexpected_ = true;
                QMetaObject::invokeMethod(modal, "reject");
            }
            return;
        }
        last_ = modal;
        stalled_ = 0;
        if (handled_ < handlers_.size()) {
            handlers_[handled_++](modal);
        } else {
            unexpected_ = true;
            modal->close();
        }
    }
    QList<Handler> handlers_;
    QTimer timer_;
    QWidget* last_ = nullptr;
    int handled_ = 0;
    int stalled_ = 0;
    bool unexpected_ = false;
};

ModalDriver::Handler chooseFiles(const QString& directory, const QStringList& names) {
    return [directory, names](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Program File (*.F *.f *.h)"}));
        dialog->setDirectory(directory);
        QString typed;
        for (const QString& name : names)
            typed += u'"' + name + QStringLiteral("\" ");
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(typed);
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalDriver::Handler cancelDialog() {
    return [](QWidget* widget) { qobject_cast<QDialog*>(widget)->reject(); };
}

ModalDriver::Handler answer(const QString& buttonText) {
    return [buttonText](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("FORTRAN to Cpp:"));
        EXPECT_EQ(box->text(), QStringLiteral("Overwrite existing Cpp file(s)?"));
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Abort"));
        EXPECT_EQ(box->escapeButton(), nullptr);
        if (buttonText.isEmpty()) {
            // Dismissed without a button: the box has no escape button, so only the window
            // system's dismissal remains.
            QMetaObject::invokeMethod(box, "reject");
            return;
        }
        for (QAbstractButton* button : buttons) {
            if (button->text() == buttonText)
                button->click();
        }
    };
}

class DialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previous); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    int runWithoutArguments() {
        char program[] = "f77cxx";
        char* argv[] = {program, nullptr};
        return runConverter(1, argv, &desktopDialogs());
    }
    SettingsGuard guard;
    QTemporaryDir dir;
    QString previous;
};

TEST_F(DialogTest, CancelConvertsNothing) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ModalDriver driver({cancelDialog()});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_EQ(driver.handled(), 1);
    EXPECT_FALSE(QFile::exists(path("a.cpp")));
}

TEST_F(DialogTest, OnlyTheFirstChosenOutputIsTested) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    ASSERT_TRUE(writeBytes(path("b.cpp"), "old\n"));
    ModalDriver driver({chooseFiles(dir.path(), {"a.f", "b.f"})});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("X = 1;\n"));
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("Y = 2;\n"));
}

TEST_F(DialogTest, YesConvertsEveryChosenFile) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    ModalDriver driver({chooseFiles(dir.path(), {"a.f", "b.f"}), answer(QStringLiteral("&Yes"))});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("X = 1;\n"));
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("Y = 2;\n"));
}

TEST_F(DialogTest, AbortOrDismissTouchesNothing) {
    for (const QString& reply : {QStringLiteral("&Abort"), QString()}) {
        ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
        ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
        ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
        ModalDriver driver({chooseFiles(dir.path(), {"a.f", "b.f"}), answer(reply)});
        EXPECT_EQ(runWithoutArguments(), -1);
        EXPECT_EQ(driver.handled(), 2);
        EXPECT_FALSE(driver.unexpected());
        EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("old\n"));
        EXPECT_FALSE(QFile::exists(path("b.cpp")));
    }
}

TEST_F(DialogTest, UnreadableFileIsReportedAndTheOthersConverted) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.cpp")));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    MessageCapture messages;
    ModalDriver driver({chooseFiles(dir.path(), {"a.f", "b.f"}), answer(QStringLiteral("&Yes"))});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("File IO error during ") + path("a.f")));
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("Y = 2;\n"));
}

struct ProgramRun {
    int exitCode = -1;
    QString standardError;
};

ProgramRun runProgram(const QString& workingDirectory, const QStringList& arguments,
                      bool display = false) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    process.start(QStringLiteral(F77CXX_PROGRAM), arguments);
    ProgramRun run;
    if (!process.waitForFinished(30000)) {
        process.kill();
        return run;
    }
    run.exitCode = process.exitCode();
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

class ProgramTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

TEST_F(ProgramTest, FileArgumentWithoutDisplayConverts) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    const ProgramRun run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\n"));
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
}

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

TEST_F(ProgramTest, MissingFileIsReportedWithItsPathUnchanged) {
    const ProgramRun run = runProgram(dir.path(), {"no %s %n.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("File IO error during no %s %n.f\n"));
}

TEST_F(ProgramTest, NoArgumentAndNoDisplayEndsWithAMessage) {
    const ProgramRun run = runProgram(dir.path(), {});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("No display")));
}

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

TEST_F(ProgramTest, SameInputInAnotherWorkingDirectoryGivesTheSameBytes) {
    const QByteArray settings("IndentLength = 3\nFileHeader = //\n// generated\n//\n");
    QByteArray outputs[2];
    for (int i = 0; i < 2; ++i) {
        const QString work = path(QStringLiteral("work%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(work));
        ASSERT_TRUE(writeBytes(work + QStringLiteral("/convert.info"), settings));
        ASSERT_TRUE(
            QFile::copy(testDataPath(QStringLiteral("solver.f")), path(QStringLiteral("in.f"))) ||
            i > 0);
        ASSERT_EQ(runProgram(work, {path(QStringLiteral("in.f"))}).exitCode, 0);
        outputs[i] = readBytes(path(QStringLiteral("in.cpp")));
        QFile::remove(path(QStringLiteral("in.cpp")));
    }
    EXPECT_FALSE(outputs[0].isEmpty());
    EXPECT_TRUE(outputs[0].startsWith("// generated\n//\n"));
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(ProgramTest, ExtremeSettingsFailTheFileOrConvertIt) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      IF (X) THEN\n      CALL F(A, B)\n      END IF\n"));
    ASSERT_TRUE(writeBytes(path("convert.info"), "IndentLength = 2000000000\n"));
    ProgramRun run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\nFile IO error during a.f\n"));
    EXPECT_FALSE(QFile::exists(path("a.cpp")));

    ASSERT_TRUE(writeBytes(path("convert.info"), "MaxLineLength = -5\nIndentLength = 300\n"));
    run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("a.cpp")),
              QByteArray("if ( X ) \n{\n") + QByteArray(300, ' ') + "F( A, B );\n}\n");
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The GUI object wants a private runtime folder; a test run may have none.
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
