// SPDX-License-Identifier: MIT
// The program end to end: the driver's decisions with fake dialogs, the real dialogs and boxes
// driven under the offscreen platform, the display check, and the built program run as a
// process.
#include "app/desktop/dialogs.h"
#include "app/desktop/displayCheck.h"
#include "app/desktop/nameList.h"
#include "messageCapture.h"
#include "testSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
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

// Answers the modal widgets as they come up, one handler per widget, in order. A widget that
// no handler expects is closed, so a failing test never hangs in a dialog.
class ModalDriver {
  public:
    using Handler = std::function<void(QWidget*)>;
    // The timer fires in the event loop that a modal dialog runs for itself, so the driver has to
    // exist, on the same thread, before the code under test opens a dialog. From then on poll()
    // looks for the active modal widget while the test itself is blocked in that dialog.
    explicit ModalDriver(QList<Handler> handlers) : handlers_(std::move(handlers)) {
        // At 20 ms a round, the 250 rounds that poll() grants a widget come to about five seconds.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    // Counts the widgets given to a handler; those closed as unexpected are not included.
    int handled() const { return handled_; }
    // True when a widget came up after the handlers ran out, or when one stayed up too long after
    // it was first seen.
    bool unexpected() const { return unexpected_; }

  private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // The same widget as in an earlier round: it has had its turn and has not closed yet.
        if (modal == last_) {
            // Still up long after its handler ran: give up on it rather than hang.
            if (++stalled_ > 250) {
                unexpected_ = true;
                // Called by name, because modal is known only as a QWidget here, while reject is a
                // slot of QDialog.
                QMetaObject::invokeMethod(modal, "reject");
            }
            return;
        }
        // Recorded before the widget is dealt with, so that later rounds take the branch above and
        // no second handler is spent on it.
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
    // Cleared when the widget goes, so that a new one at the same address counts as new.
    QPointer<QWidget> last_;
    // Also the index of the next handler to use.
    int handled_ = 0;
    // Rounds for which the current widget has been seen again.
    int stalled_ = 0;
    bool unexpected_ = false;
};

// Types the names into the dialog's name field instead of selecting entries. Each name is quoted,
// as in "a.f" "b.f", which is how the field takes several files at once. The field is looked up by
// its object name in Qt's own file dialog.
ModalDriver::Handler chooseFiles(const QString& directory, const QStringList& names) {
    return [directory, names](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        // A failed ASSERT leaves this handler only. The widget then stays up until poll() gives up
        // on it and sets unexpected().
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Program File (*.F *.f *.h)"}));
        // Set before accepting, because the typed names carry no folder and are looked up in this
        // one.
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

// Answers the overwrite question with the button of that text, or dismisses it when the text
// is empty, after checking that it names exactly the existing outputs.
ModalDriver::Handler answer(const QString& buttonText, const QStringList& existing) {
    return [buttonText, existing](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QStringLiteral("FORTRAN to Cpp:"));
        EXPECT_EQ(box->text(), QStringLiteral("Overwrite existing Cpp file(s)?"));
        EXPECT_EQ(box->informativeText(), existing.join(u'\n'));
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 2);
        // Pressing Enter without a choice must not overwrite anything.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Abort"));
        EXPECT_EQ(box->escapeButton(), nullptr);
        if (buttonText.isEmpty()) {
            // Dismissed without a button: the box has no escape button, so only the window
            // system's dismissal remains.
            QMetaObject::invokeMethod(box, "reject");
            return;
        }
        // The text is compared with its mnemonic mark, so callers pass "&Yes" and "&Abort".
        for (QAbstractButton* button : buttons) {
            if (button->text() == buttonText)
                button->click();
        }
    };
}

// Checks the failure report's lines against patterns and closes it with its one button.
ModalDriver::Handler acknowledgeFailures(const QStringList& linePatterns) {
    return [linePatterns](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->text(), QStringLiteral("These files could not be converted:"));
        const QStringList lines = box->informativeText().split(u'\n');
        EXPECT_EQ(lines.size(), linePatterns.size()) << box->informativeText().toStdString();
        // The check above does not stop on different sizes, so the smaller one bounds the loop,
        // and the box is still closed at the end.
        for (qsizetype i = 0; i < std::min(lines.size(), linePatterns.size()); ++i) {
            // The pattern has to cover the whole line. Callers therefore escape file names and end
            // an open reason with ".*".
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(linePatterns[i]))
                            .match(lines[i])
                            .hasMatch())
                << lines[i].toStdString();
        }
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    };
}

// The converter takes paths as bytes, so names go through the file-system encoding here.
std::string bytes(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// An argument vector that outlives the call it is made for.
class Arguments {
  public:
    // The program name is put in front as argv[0] and a null pointer ends the vector, as main
    // would receive them. The pointers are taken after the insertion, since inserting can move the
    // strings and would leave earlier pointers dangling.
    explicit Arguments(std::vector<std::string> arguments) : texts_(std::move(arguments)) {
        texts_.insert(texts_.begin(), "f77cxx");
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    // The final null pointer is not counted: for {"a.f"} this is 2, while pointers_ holds 3
    // entries.
    int count() const { return int(texts_.size()); }
    char** vector() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    // These point into texts_, which must not change while they are in use.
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
    // The working directory belongs to the whole process, so it is put back for the tests that
    // follow. This happens before dir is destroyed, so its folder is no longer the current one
    // when it is removed.
    void TearDown() override { QDir::setCurrent(previous); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // argv is a local that lives until runConverter returns, so the pointers in it stay valid for
    // the whole run. With no arguments, the files come from dialogs.chooseFiles().
    int run(DriverDialogs& dialogs, std::vector<std::string> arguments = {}) {
        Arguments argv(std::move(arguments));
        return runConverter(argv.count(), argv.vector(), &dialogs);
    }
    QTemporaryDir dir;
    QString previous;
};

// Dialogs that answer from fields and record what they were asked to show.
struct FakeDialogs : DriverDialogs {
    std::vector<std::string> chosen;
    bool overwrite = true;
    std::size_t cancelAt = SIZE_MAX; // the first index whose progress says stop

    // One entry for each time the question was asked, so the size tells how often.
    std::vector<std::vector<std::string>> questions;
    std::vector<std::string> progress; // "index/count path"
    int progressEnded = 0;
    // One entry for each report, holding the failures it listed.
    std::vector<std::vector<FailedInput>> reports;

    std::vector<std::string> chooseFiles() override { return chosen; }
    bool confirmOverwrite(const std::vector<std::string>& existing) override {
        questions.push_back(existing);
        return overwrite;
    }
    bool showProgress(std::size_t index, std::size_t count, const std::string& path) override {
        progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + path);
        // With cancelAt at 1, index 0 gets true and index 1 false. The default SIZE_MAX lies
        // beyond any index these tests use.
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
        // Outputs that are there before the run; a trailing slash makes one a folder.
        std::vector<const char*> existing;
        // What the question must list: in the order of the inputs, and once even when several
        // inputs share an output.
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
        // The refusal counts only where a question is asked. With no output in the way, the answer
        // is not needed and the run ends with 0.
        dialogs.overwrite = false;
        for (const char* input : c.inputs) {
            ASSERT_TRUE(writeBytes(at(input), "      X = 1\n"));
            // Full paths, because this folder is not the working directory that the fixture has
            // set.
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
            // Fatal, because the next line reads the first question.
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0], named);
            EXPECT_TRUE(dialogs.progress.empty());
            // For three inputs and one existing output this is 4, so a new output or a lost file
            // would show.
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(),
                      qsizetype(c.inputs.size() + c.existing.size()));
            for (const char* output : c.existing) {
                // A folder in the way has no bytes to compare.
                if (QFileInfo(at(output)).isFile()) {
                    EXPECT_EQ(readBytes(at(output)), QByteArray("old\n"));
                }
            }
        }
    }
}

TEST_F(DriverTest, StoppingAfterAFileKeepsWhatWasWritten) {
    const char* names[] = {"a.f", "b.f", "c.f", "d.f"};
    // Stops before the first file, after one, before the last, and not at all.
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
        // Stopping early is the user's choice and not an error, so the result is still 0.
        EXPECT_EQ(run(dialogs), 0);
        // The file at cancelAt is refused, so exactly that many come before it: 1 leaves a.f
        // alone, and SIZE_MAX is cut down to 4.
        const std::size_t converted = std::min(cancelAt, std::size(names));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const QString output = outputFileName(QFile::decodeName(dialogs.chosen[i].c_str()));
            EXPECT_EQ(QFile::exists(output), i < converted) << i;
        }
        // Asked before every file up to the one where the answer was to stop.
        const std::size_t asked = cancelAt < std::size(names) ? cancelAt + 1 : std::size(names);
        // The refused request is recorded as well: with cancelAt at 1, one file is converted but
        // both 0/4 and 1/4 are here.
        ASSERT_EQ(dialogs.progress.size(), asked);
        for (std::size_t i = 0; i < dialogs.progress.size(); ++i)
            EXPECT_EQ(dialogs.progress[i], std::to_string(i) + "/4 " + dialogs.chosen[i]);
        // Progress is closed once even when the run stops before its first file.
        EXPECT_EQ(dialogs.progressEnded, 1);
        EXPECT_TRUE(dialogs.reports.empty());
    }
}

TEST_F(DriverTest, FailuresAreReportedOnceAfterTheLoopWithTheirReasons) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("c.f"), "      Z = 1\n"));
    ASSERT_TRUE(writeBytes(path("e.f"), "      V = 1\n"));
    // A folder under the output's name cannot be opened for writing, whoever runs the test, so
    // this failure does not depend on permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("e.cpp")));
    FakeDialogs dialogs;
    // b.f was not created, so it fails on reading, with good files before and after it. The
    // existing e.cpp also brings up the overwrite question, which the fake answers with yes by
    // default.
    dialogs.chosen = {bytes(path("a.f")), bytes(path("b.f")), bytes(path("c.f")),
                      bytes(path("e.f"))};
    MessageCapture messages;
    // Files that fail do not change the result; they show up in the report.
    EXPECT_EQ(run(dialogs), 0);
    ASSERT_EQ(dialogs.reports.size(), 1u);
    const std::vector<FailedInput>& failures = dialogs.reports[0];
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, bytes(path("b.f")));
    // Searching backwards from position 0 can match only at the very start, so 0 means that the
    // reason begins with this text.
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
    // a.f has an output already and missing.f cannot be read, the two situations that would bring
    // up the question or the report if the files had come from the dialog. Both names are relative
    // to the fixture's working directory.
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
    // An option counts after a file name as well as before it, and so does a lone dash.
    const std::vector<std::vector<std::string>> calls = {
        {"-x"}, {"--bogus", "a.f"}, {"a.f", "-q"}, {"-"}};
    for (const std::vector<std::string>& arguments : calls) {
        SCOPED_TRACE(arguments[0]);
        FakeDialogs dialogs;
        // A file is ready to be chosen, so a run that went on to the dialogs would write a.cpp and
        // fail the checks below.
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

TEST(NameList, LongListsEndWithHowManyMore) {
    const auto names = [](int n) {
        std::vector<std::string> list;
        for (int i = 1; i <= n; ++i)
            list.push_back("f" + std::to_string(i));
        return list;
    };
    const auto lines = [](const std::string& text) {
        return QString::fromStdString(text).split(u'\n');
    };
    EXPECT_EQ(nameList({}), "");
    EXPECT_EQ(nameList({"a.cpp"}), "a.cpp");
    EXPECT_EQ(nameList({"a.cpp", "b.cpp"}), "a.cpp\nb.cpp");
    // Twenty names are still listed in full, without a closing line.
    EXPECT_EQ(lines(nameList(names(20))).size(), 20);
    EXPECT_EQ(lines(nameList(names(20))).last(), QStringLiteral("f20"));
    // From the 21st name on, the first 20 stay and one more line counts the rest: 21 - 20 = 1, and
    // 2000 - 20 = 1980 below.
    const QStringList twentyOne = lines(nameList(names(21)));
    ASSERT_EQ(twentyOne.size(), 21);
    EXPECT_EQ(twentyOne[19], QStringLiteral("f20"));
    EXPECT_EQ(twentyOne[20], QStringLiteral("and 1 more"));
    EXPECT_EQ(lines(nameList(names(2000))).last(), QStringLiteral("and 1980 more"));
}

// The real dialogs, driven under the offscreen platform.
class DialogTest : public RunTest {
  protected:
    // This returns only when the dialogs have been answered, so a ModalDriver must be in place
    // before the call.
    int runWithoutArguments() {
        DesktopDialogs dialogs;
        return run(dialogs);
    }
};

TEST_F(DialogTest, CancelConvertsNothing) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ModalDriver driver({cancelDialog()});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_EQ(driver.handled(), 1);
    EXPECT_FALSE(QFile::exists(path("a.cpp")));
}

TEST_F(DialogTest, YesConvertsEveryChosenFile) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    // The handlers stand in the order in which the dialogs come up. The question names a.cpp only,
    // since b.cpp does not exist yet.
    ModalDriver driver(
        {chooseFiles(dir.path(), {"a.f", "b.f"}), answer(QStringLiteral("&Yes"), {path("a.cpp")})});
    EXPECT_EQ(runWithoutArguments(), 0);
    // No failure, so no report: nothing else comes up.
    EXPECT_EQ(driver.handled(), 2);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("X = 1;\n"));
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("Y = 2;\n"));
}

TEST_F(DialogTest, AbortOrDismissTouchesNothing) {
    // The existing output may belong to any chosen file, not only the first.
    for (const char* existing : {"a.cpp", "b.cpp"}) {
        // The empty text makes answer() dismiss the box without pressing a button.
        for (const QString& reply : {QStringLiteral("&Abort"), QString()}) {
            SCOPED_TRACE(existing);
            QTemporaryDir folder;
            const auto at = [&](const char* name) {
                return folder.filePath(QString::fromLatin1(name));
            };
            ASSERT_TRUE(writeBytes(at("a.f"), "      X = 1\n"));
            ASSERT_TRUE(writeBytes(at("b.f"), "      Y = 2\n"));
            ASSERT_TRUE(writeBytes(at(existing), "old\n"));
            ModalDriver driver(
                {chooseFiles(folder.path(), {"a.f", "b.f"}), answer(reply, {at(existing)})});
            // Refusing to overwrite gives -1, while cancelling the file dialog gives 0.
            EXPECT_EQ(runWithoutArguments(), -1);
            EXPECT_EQ(driver.handled(), 2);
            EXPECT_FALSE(driver.unexpected());
            EXPECT_EQ(readBytes(at(existing)), QByteArray("old\n"));
            // Exactly the files that were there before: the output that did not exist must not
            // have appeared either.
            QStringList expected = {QString::fromLatin1(existing), "a.f", "b.f"};
            expected.sort();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
        }
    }
}

TEST_F(DialogTest, FailedFilesAreListedAfterTheOthersWereConverted) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    // As folders, a.cpp and c<b>.cpp count as existing outputs, so the question names them, and
    // after Yes they still cannot be written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.cpp")));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    // The angle brackets look like markup; the question and the report must carry the name
    // unchanged.
    ASSERT_TRUE(writeBytes(path("c<b>.f"), "      Z = 3\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c<b>.cpp")));
    MessageCapture messages;
    ModalDriver driver(
        {chooseFiles(dir.path(), {"a.f", "b.f", "c<b>.f"}),
         answer(QStringLiteral("&Yes"), {path("a.cpp"), path("c<b>.cpp")}),
         acknowledgeFailures(
             {QRegularExpression::escape(path("a.f")) + QStringLiteral(": cannot write.*"),
              QRegularExpression::escape(path("c<b>.f")) + QStringLiteral(": cannot write.*")})});
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_EQ(driver.handled(), 3);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("File IO error during ") + path("a.f")));
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("Y = 2;\n"));
}

// The desktop dialogs with the choice made beforehand, so that the inputs may be FIFOs, which
// the file dialog would not show.
class PresetChoice : public DesktopDialogs {
  public:
    // Only the choice of files is replaced. The question, the progress and the report still come
    // from DesktopDialogs, so they can be driven as real widgets.
    explicit PresetChoice(std::vector<std::string> chosen) : chosen_(std::move(chosen)) {}
    std::vector<std::string> chooseFiles() override { return chosen_; }

  private:
    std::vector<std::string> chosen_;
};

// Feeds a FIFO in two parts with a pause between them, once a reader has opened it; gives up
// after a few seconds without one, so that a failing test cannot hang.
class SlowWriter {
  public:
    // The path is turned into bytes before the thread starts, so the thread works on its own copy.
    SlowWriter(const QString& fifo, std::chrono::milliseconds pause)
        : thread_([path = bytes(fifo), pause] {
              const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              int descriptor = -1;
              // Opening a FIFO for writing in nonblocking mode fails as long as nobody has it open
              // for reading, so the open is tried again every 5 ms until the ten seconds are over.
              // A blocking open would wait without limit.
              while ((descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
                     std::chrono::steady_clock::now() < giveUp)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (descriptor < 0)
                  return;
              ::fcntl(descriptor, F_SETFL, 0);
              const char first[] = "      X = 2\n";
              const char second[] = "      Y = 3\n";
              // One byte less than sizeof, which also counts the terminating zero.
              [[maybe_unused]] ssize_t n = ::write(descriptor, first, sizeof first - 1);
              // The descriptor stays open during the pause, so the reader sees no end of file and
              // is held in this input for at least that long.
              std::this_thread::sleep_for(pause);
              n = ::write(descriptor, second, sizeof second - 1);
              ::close(descriptor);
          }) {}
    // Waits for the thread, which may take the full ten seconds when no reader ever opens the
    // FIFO.
    ~SlowWriter() { thread_.join(); }

  private:
    std::thread thread_;
};

TEST_F(DialogTest, ProgressOfASlowRunCanBeCancelledAfterTheCurrentFile) {
    const QStringList names = {"a.f", "slow.f", "c.f", "d.f", "e.f", "f.f", "g.f", "h.f"};
    std::vector<std::string> chosen;
    for (const QString& name : names) {
        // slow.f is left out because its name is needed for the FIFO below.
        if (name != QStringLiteral("slow.f")) {
            ASSERT_TRUE(writeBytes(path(name), "      X = 1\n"));
        }
        chosen.push_back(bytes(path(name)));
    }
    // slow.f is the second name, so one ordinary file is converted before the run is held up.
    ASSERT_EQ(::mkfifo(chosen[1].c_str(), 0600), 0);

    QString label;
    ModalDriver driver({[&label](QWidget* widget) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        ASSERT_NE(progress, nullptr);
        // Read before the click, after which the dialog may be gone.
        label = progress->labelText();
        progress->findChild<QPushButton*>()->click();
    }});
    int status = 0;
    {
        // Started before the run, because reading slow.f blocks until the writer has opened the
        // FIFO and closed it again. The inner block ends the thread before the results are
        // checked.
        SlowWriter writer(path(QStringLiteral("slow.f")), std::chrono::milliseconds(800));
        PresetChoice dialogs(chosen);
        status = run(dialogs);
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(driver.handled(), 1);
    EXPECT_FALSE(driver.unexpected());
    // The dialog names the next file when the click is taken, and that file is not begun.
    const QRegularExpressionMatch shown =
        QRegularExpression(QStringLiteral("^File (\\d+) of 8\n(.*)$")).match(label);
    ASSERT_TRUE(shown.hasMatch()) << label.toStdString();
    // The label counts from 1: "File 3 of 8" is index 2, the file d.f would follow.
    const int next = shown.captured(1).toInt() - 1;
    // The run is held in slow.f, so a.f and slow.f, indices 0 and 1, must both be finished when a
    // later file is announced.
    ASSERT_GE(next, 2);
    ASSERT_LT(next, names.size());
    EXPECT_EQ(shown.captured(2), names[next]);
    // Files before the one named in the label have an output; that one and those after it have
    // none.
    for (int i = 0; i < names.size(); ++i) {
        const QString output = outputFileName(path(names[i]));
        EXPECT_EQ(QFile::exists(output), i < next) << names[i].toStdString();
    }
    // Both halves are here, so the input was read to its end and not cut at the pause.
    EXPECT_EQ(readBytes(path(QStringLiteral("slow.cpp"))), QByteArray("X = 2;\nY = 3;\n"));
}

TEST_F(DialogTest, AShortRunShowsNoProgress) {
    std::vector<std::string> chosen;
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("f%1.f").arg(i);
        ASSERT_TRUE(writeBytes(path(name), "      X = 1\n"));
        chosen.push_back(bytes(path(name)));
    }
    // Without handlers, a modal widget that poll() comes across sets unexpected().
    ModalDriver driver({});
    PresetChoice dialogs(chosen);
    EXPECT_EQ(run(dialogs), 0);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_EQ(readBytes(path(QStringLiteral("f49.cpp"))), QByteArray("X = 1;\n"));
}

// A local X socket under a display number that no server uses, for as long as it lives. It
// is bound in the abstract namespace, so nothing is left in the file system.
class FakeXServer {
  public:
    enum class Behaviour { Silent, Replies };
    explicit FakeXServer(Behaviour behaviour) {
        // The start depends on the process id, so test programs running side by side tend to begin
        // at different numbers: id 1234 gives 7300 + 234 = 7534. The loop ends with the first
        // number that could be bound, when socket_ is no longer negative.
        for (int number = 7300 + int(::getpid() % 500); number < 7900 && socket_ < 0; ++number) {
            // A socket file means that the number may belong to a real server.
            if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
                continue;
            const int candidate = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(number);
            // The name is copied in behind a zero byte, left there by the empty initialiser. That
            // leading zero is what puts a Unix socket into Linux's abstract namespace.
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            // Counted to the exact byte, because in the abstract namespace the whole given length
            // belongs to the name, and zeros after it would make it a different one.
            const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            // Another process may already hold the number; the socket is then closed and the next
            // number tried.
            if (::bind(candidate, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                ::listen(candidate, 4) == 0) {
                socket_ = candidate;
                number_ = number;
            } else {
                ::close(candidate);
            }
        }
        // A silent server has no thread. The kernel completes connections to a listening socket by
        // itself, so a client gets through but is not sent anything.
        if (socket_ >= 0 && behaviour == Behaviour::Replies) {
            server_ = std::thread([this] {
                // One client is served and then the thread ends.
                const int client = ::accept(socket_, nullptr, nullptr);
                if (client >= 0) {
                    char request[12];
                    std::size_t got = 0;
                    // A read may bring only part of the request, so it is repeated until 12 bytes
                    // are there or the client has gone.
                    while (got < sizeof request) {
                        const ssize_t n = ::read(client, request + got, sizeof request - got);
                        if (n <= 0)
                            break;
                        got += std::size_t(n);
                    }
                    const char refused = 0; // "Failed": a server, if an unfriendly one
                    [[maybe_unused]] ssize_t n = ::write(client, &refused, 1);
                    ::close(client);
                }
            });
        }
    }
    ~FakeXServer() {
        // When no client ever came, the thread is still waiting in accept, and join would wait
        // with it. Shutting the socket down wakes it.
        if (server_.joinable()) {
            ::shutdown(socket_, SHUT_RDWR);
            server_.join();
        }
        // Closed only after the join, so that the thread does not use a descriptor that is already
        // gone.
        if (socket_ >= 0)
            ::close(socket_);
    }
    bool valid() const { return socket_ >= 0; }
    std::string display() const { return ":" + std::to_string(number_); }

  private:
    int socket_ = -1;
    int number_ = 0;
    std::thread server_;
};

// A display number under which nothing listens, locally or on TCP.
int unusedDisplayNumber() {
    // From 6100 to 6899, which does not overlap the numbers from 7300 on that FakeXServer takes.
    for (int number = 6100 + int(::getpid() % 500); number < 6900; ++number) {
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)) &&
            !xDisplayAnswers(parseXDisplay(":" + std::to_string(number))) &&
            !xDisplayAnswers(parseXDisplay("localhost:" + std::to_string(number))))
            return number;
    }
    // No free number was found; callers check for this before they build a name from it.
    return -1;
}

TEST(DisplayCheck, DisplayNamesAreReadLikeTheToolkitDoes) {
    struct Case {
        const char* name;
        bool valid;
        const char* host;
        int number;
    };
    // An empty host and "unix" both mean the local server, "tcp/" without a host becomes
    // localhost, and the brackets around an IPv6 address are dropped. A path before the colon is
    // kept as the host. The screen in ":12.0" is left out, but a dot with no digits after it makes
    // the name invalid.
    const Case cases[] = {
        {":0", true, "", 0},
        {":12.0", true, "", 12},
        {"unix:3", true, "", 3},
        {"unix/:4", true, "", 4},
        {"localhost:10.0", true, "localhost", 10},
        {"tcp/localhost:2", true, "localhost", 2},
        {"tcp/:2", true, "localhost", 2},
        {"[::1]:1", true, "::1", 1},
        {"/tmp/launch-x/org.x:0", true, "/tmp/launch-x/org.x", 0},
        {"", false, "", 0},
        {"0", false, "", 0},
        {":", false, "", 0},
        {":x", false, "", 0},
        {":1.", false, "", 0},
        {":1x", false, "", 0},
        {":99999", false, "", 0},
        {"decnet/host:0", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const XDisplayAddress address = parseXDisplay(c.name);
        EXPECT_EQ(address.valid, c.valid);
        // Host and number are compared for valid names only; for the others the table holds mere
        // fillers.
        if (c.valid) {
            EXPECT_EQ(address.host, c.host);
            EXPECT_EQ(address.number, c.number);
        }
    }
}

TEST(DisplayCheck, OnlyAnXDisplayThatAnswersIsUsable) {
    const int unused = unusedDisplayNumber();
    ASSERT_GE(unused, 0);
    // A name such as ":6234"; with "localhost" put in front, the same number is tried over TCP.
    const std::string dead = ":" + std::to_string(unused);
    FakeXServer silent(FakeXServer::Behaviour::Silent);
    FakeXServer replying(FakeXServer::Behaviour::Replies);
    ASSERT_TRUE(silent.valid() && replying.valid());

    struct Case {
        const char* name;
        // Filled in the order X display, Wayland display, platform.
        DisplayEnvironment environment;
        std::vector<std::string> arguments;
        DisplayState expected;
    };
    // The order of precedence shown here: a platform option outranks the platform variable, and
    // -display outranks the display variable. When no platform is chosen, a Wayland display is
    // enough even beside a dead X display. Once xcb is chosen, the X display has to answer.
    const Case cases[] = {
        {"nothing set", {}, {}, DisplayState::Missing},
        {"nobody listens", {dead, "", ""}, {}, DisplayState::NotAnswering},
        {"nobody on TCP", {"localhost" + dead, "", ""}, {}, DisplayState::NotAnswering},
        {"a silent server", {silent.display(), "", ""}, {}, DisplayState::NotAnswering},
        {"a server that replies", {replying.display(), "", ""}, {}, DisplayState::Usable},
        {"not a display name", {"nonsense", "", ""}, {}, DisplayState::NotAnswering},
        {"Wayland is the user's", {dead, "wayland-0", ""}, {}, DisplayState::Usable},
        {"a platform of the user's", {dead, "", "offscreen"}, {}, DisplayState::Usable},
        {"X11 chosen by the user", {dead, "wayland-0", "xcb"}, {}, DisplayState::NotAnswering},
        {"X11 without a display", {"", "", "xcb"}, {}, DisplayState::Missing},
        {"the option outranks", {dead, "", "xcb"}, {"-platform", "minimal"}, DisplayState::Usable},
        {"in either spelling", {"", "", ""}, {"--platform", "xcb"}, DisplayState::Missing},
        {"-display outranks", {"", "", ""}, {"-display", dead, "a.f"}, DisplayState::NotAnswering},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arguments argv(c.arguments);
        // The silent server is the case to watch: the connection succeeds and no answer follows,
        // so the check has to stop waiting by itself.
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(checkDisplay(c.environment, argv.count(), argv.vector()), c.expected);
        EXPECT_LT(timer.elapsed(), 5000); // not a hang
    }
}

struct ProgramCall {
    QString workingDirectory;
    QStringList arguments;
    QList<QPair<QString, QString>> environment; // set after the display variables are removed
    // When empty, the output is captured in ProgramRun::standardOutput; otherwise it goes to this
    // file.
    QString standardOutputFile;
};

struct ProgramRun {
    // These defaults mean failure. A program that did not start or had to be killed is returned
    // with them, so checks for an expected exit code fail.
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QString standardOutput;
    QString standardError;
    qint64 milliseconds = 0;
};

ProgramRun runProgram(const ProgramCall& call) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Taken out so that the display of whoever runs the tests has no influence.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    // Inserted after the removal, so a call can set the same variables itself.
    for (const auto& [name, value] : call.environment)
        environment.insert(name, value);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(call.workingDirectory);
    if (!call.standardOutputFile.isEmpty())
        process.setStandardOutputFile(call.standardOutputFile);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(F77CXX_PROGRAM), call.arguments);
    ProgramRun run;
    // Also false when the program could not be started at all.
    if (!process.waitForFinished(30000)) {
        process.kill();
        // Waits for the killed process to end, so that it is not still running when process is
        // destroyed.
        process.waitForFinished();
        return run;
    }
    run.milliseconds = timer.elapsed();
    run.exitCode = process.exitCode();
    run.exitStatus = process.exitStatus();
    run.standardOutput = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

ProgramRun runProgram(const QString& workingDirectory, const QStringList& arguments) {
    return runProgram(ProgramCall{workingDirectory, arguments, {}, {}});
}

// Unlike RunTest, this leaves the working directory of the test process alone; the child gets its
// own through ProgramCall.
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
    // The program prints the name of the output, with "./" in front for an input given without a
    // folder. The existing a.cpp is overwritten without a question.
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\n"));
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
}

// Converting a named file loads no toolkit library: the loader's own record of the files it
// opens names none of Qt's, while the dialog path still loads the desktop module.
TEST_F(ProgramTest, AFileArgumentLoadsNoToolkitLibrary) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    // With LD_DEBUG set to files, glibc's loader writes the libraries it opens to standard error.
    const ProgramRun run = runProgram(
        {dir.path(), {"a.f"}, {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}}, {}});
    EXPECT_EQ(run.exitCode, 0);
    // Shows that there is a record at all; without one, finding no libQt6 in it would prove
    // nothing.
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("file=libc.so.6")))
        << "the loader wrote no record: " << run.standardError.toStdString();
    EXPECT_FALSE(run.standardError.contains(QStringLiteral("libQt6")))
        << run.standardError.toStdString();
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));

    const ProgramRun dialog =
        runProgram({dir.path(), {}, {{QStringLiteral("LD_DEBUG"), QStringLiteral("files")}}, {}});
    EXPECT_EQ(dialog.exitCode, 1); // no display to show the dialog on
    EXPECT_TRUE(dialog.standardError.contains(QStringLiteral("libf77cxx-gui.so")) ||
                dialog.standardError.contains(QStringLiteral("display")))
        << dialog.standardError.toStdString();
}

TEST_F(ProgramTest, ToolkitOptionsAreTakenOutBeforeTheFileArgument) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      CALL F\n"));
    // "offscreen" belongs to the option before it and must not be taken for the input file.
    const ProgramRun run = runProgram(dir.path(), {"-platform", "offscreen", "a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("a.cpp")), QByteArray("F();\n"));
}

TEST_F(ProgramTest, OnlyTheFirstArgumentIsConverted) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 1\n"));
    // The second name is passed over without an error.
    EXPECT_EQ(runProgram(dir.path(), {"a.f", "b.f"}).exitCode, 0);
    EXPECT_TRUE(QFile::exists(path("a.cpp")));
    EXPECT_FALSE(QFile::exists(path("b.cpp")));
}

TEST_F(ProgramTest, MissingFileIsReportedWithItsPathUnchanged) {
    // Used as a format string, this path would have its %s and %n interpreted; the message has to
    // show them as they are.
    const ProgramRun run = runProgram(dir.path(), {"no %s %n.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QStringLiteral("File IO error during no %s %n.f\n"));
}

TEST_F(ProgramTest, ADisplayThatDoesNotAnswerIsLikeNone) {
    const int unused = unusedDisplayNumber();
    ASSERT_GE(unused, 0);
    // Declared here so that it lives through all the runs below.
    FakeXServer silent(FakeXServer::Behaviour::Silent);
    ASSERT_TRUE(silent.valid());
    const QString dead = QStringLiteral(":%1").arg(unused);
    const QString message = QString::fromLatin1(noDisplayMessage) + u'\n';
    struct Case {
        const char* name;
        QList<QPair<QString, QString>> environment;
        QStringList arguments;
    };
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
        // Qt aborts the process when it cannot start a platform, which would show as a crash. The
        // program has to notice the dead display first and leave in the ordinary way.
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
        // Removed so that the next round cannot pass on the output of this one.
        ASSERT_TRUE(QFile::remove(path("a.cpp")));
    }
}

TEST_F(ProgramTest, HelpAndVersionGoToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const ProgramRun run = runProgram(dir.path(), {QString::fromLatin1(option)});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.standardError.isEmpty());
        EXPECT_TRUE(run.standardOutput.startsWith(QStringLiteral("Usage: f77cxx [FILE]\n")));
        for (const char* part : {"convert.info", "./-name", "f77cxx-batch", "-platform"})
            EXPECT_TRUE(run.standardOutput.contains(QString::fromLatin1(part))) << part;
    }
    const ProgramRun version = runProgram(dir.path(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.standardOutput, QStringLiteral("f77cxx 0.1.0\n"));
    EXPECT_FALSE(QFile::exists(path("--help")) || QFile::exists(path("--version")));

    // Writes to /dev/full fail for lack of space, so the help text cannot be delivered and the
    // exit code must say so. Systems without the device skip this part.
    if (QFileInfo::exists(QStringLiteral("/dev/full"))) {
        const ProgramRun full =
            runProgram({dir.path(), {"--help"}, {}, QStringLiteral("/dev/full")});
        EXPECT_EQ(full.exitCode, 1);
        EXPECT_TRUE(full.standardError.startsWith(
            QStringLiteral("f77cxx: cannot write to standard output")));
    }
}

TEST_F(ProgramTest, AnUnknownOptionIsAUsageErrorAndDashNamesAreWrittenAsPaths) {
    ASSERT_TRUE(writeBytes(path("-x.f"), "      CALL F\n"));
    ProgramRun run = runProgram(dir.path(), {"-x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx: unknown option -x.f\n"
                                                "Try 'f77cxx --help' for more information.\n"));
    EXPECT_FALSE(QFile::exists(path("-x.cpp")));

    // With "./" in front the argument no longer begins with a dash, and the same file is
    // converted.
    run = runProgram(dir.path(), {"./-x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("-x.cpp")), QByteArray("F();\n"));
}

TEST_F(ProgramTest, SettingsComeFromTheWorkingDirectoryOnly) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("src")));
    ASSERT_TRUE(writeBytes(path("src/a.f"), "      SUBROUTINE A\n      GOTO 5\n      END\n"));
    // If this file beside the input were read, the jump would carry the label prefix "ignored".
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
        // The second round finds in.f already there, and QFile::copy does not overwrite. Its
        // failure is accepted then, while in the first round the copy must succeed.
        ASSERT_TRUE(
            QFile::copy(testDataPath(QStringLiteral("solver.f")), path(QStringLiteral("in.f"))) ||
            i > 0);
        // Both rounds convert the same input by its full path, so the output lies beside it and
        // only the working directory differs.
        ASSERT_EQ(runProgram(work, {path(QStringLiteral("in.f"))}).exitCode, 0);
        outputs[i] = readBytes(path(QStringLiteral("in.cpp")));
        // Removed so that the second round cannot read the output of the first.
        QFile::remove(path(QStringLiteral("in.cpp")));
    }
    // Two empty outputs would also be equal, so this has to be checked separately.
    EXPECT_FALSE(outputs[0].isEmpty());
    EXPECT_TRUE(outputs[0].startsWith("// generated\n//\n"));
    EXPECT_EQ(outputs[0], outputs[1]);
}

TEST_F(ProgramTest, ExtremeSettingsFailTheFileOrConvertIt) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      IF (X) THEN\n      CALL F(A, B)\n      END IF\n"));
    // The call inside the IF block would need two billion blanks in front of it, so the conversion
    // has to give up on the file.
    ASSERT_TRUE(writeBytes(path("convert.info"), "IndentLength = 2000000000\n"));
    ProgramRun run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    // The output is announced before the conversion fails, and the program still ends with 0.
    EXPECT_EQ(run.standardError, QStringLiteral("./a.cpp\nFile IO error during a.f\n"));
    EXPECT_FALSE(QFile::exists(path("a.cpp")));

    // A negative line length does not fail the file, and the lines come out unbroken. An indent of
    // 300 is carried out in full, as the 300 blanks before the call show.
    ASSERT_TRUE(writeBytes(path("convert.info"), "MaxLineLength = -5\nIndentLength = 300\n"));
    run = runProgram(dir.path(), {"a.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("a.cpp")),
              QByteArray("if ( X ) \n{\n") + QByteArray(300, ' ') + "F( A, B );\n}\n");
}

} // namespace
