// SPDX-License-Identifier: MIT
// The real dialogs and boxes, driven under the offscreen platform, and the list of names they
// show.
#include "app/desktop/dialogs.h"
#include "app/desktop/displayCheck.h"
#include "app/desktop/nameList.h"
#include "messageCapture.h"
#include "testSupport.h"

#include "desktopTestSupport.h"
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
    // Construct this before the call that opens a dialog: that call blocks in the dialog's own
    // event loop, and the timer's ticks in that loop are what let the handlers run. The connection
    // captures this, which holds because timer_ is a member and goes with the driver.
    explicit ModalDriver(QList<Handler> handlers) : handlers_(std::move(handlers)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    int handled() const { return handled_; }
    bool unexpected() const { return unexpected_; }

  private:
    // Runs every 20 ms. A modal widget not seen before uses up one handler, the same widget seen
    // again only counts towards the stall limit, and ticks without a modal widget change nothing.
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // A handler's ASSERT leaves only the handler, so its widget can stay open. After more than
        // 250 ticks, about 5 seconds, each further tick rejects it, and unexpected() reports that
        // to the test.
        if (modal == last_) {
            // Still up long after its handler ran: give up on it rather than hang.
            if (++stalled_ > 250) {
                unexpected_ = true;
                QMetaObject::invokeMethod(modal, "reject");
            }
            return;
        }
        // Recorded before the handler runs, so that a tick arriving while the handler is still
        // busy with this widget does not pass it to the next handler.
        last_ = modal;
        stalled_ = 0;
        if (handled_ < handlers_.size()) {
            // The index moves on before the call, so handled() counts handlers started, including
            // one whose checks failed.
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
    int handled_ = 0;
    // Ticks for which last_ has stayed the active modal widget since it was first seen.
    int stalled_ = 0;
    bool unexpected_ = false;
};

// Fills in the file dialog as a user would, by typing into its name field. It relies on Qt's own
// dialog, since a native one has no fileNameEdit child to find. The arguments are captured by
// value because the handler runs later, from the timer.
ModalDriver::Handler chooseFiles(const QString& directory, const QStringList& names) {
    return [directory, names](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->nameFilters(), QStringList({"Program File (*.F *.f *.h)"}));
        // Set before the names, which are bare file names and are looked up in the dialog's
        // current folder.
        dialog->setDirectory(directory);
        // Several files are typed as quoted names with spaces between, so a.f and b.f become "a.f"
        // "b.f".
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
        // One path to a line in the order of the list, so callers pass the paths in the order in
        // which the files were chosen.
        EXPECT_EQ(box->informativeText(), existing.join(u'\n'));
        const QList<QAbstractButton*> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), 2);
        // The default button is the one that Enter presses, so a hasty Enter must not overwrite
        // anything.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("&Abort"));
        EXPECT_EQ(box->escapeButton(), nullptr);
        if (buttonText.isEmpty()) {
            // Dismissed without a button: the box has no escape button, so only the window
            // system's dismissal remains.
            QMetaObject::invokeMethod(box, "reject");
            return;
        }
        // The text is compared with its mnemonic ampersand, as in "&Yes". If no button matches,
        // the box stays up until the stall limit of ModalDriver ends it and marks the run
        // unexpected.
        for (QAbstractButton* button : buttons) {
            if (button->text() == buttonText)
                button->click();
        }
    };
}

// Checks the failure report's lines against patterns and closes it with its one button.
ModalDriver::Handler acknowledgeFailures(const QStringList& linePatterns) {
    // Each pattern must match its whole line, not a part of it, so callers escape the paths they
    // put in and end with ".*" where the rest may vary.
    return [linePatterns](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_EQ(box->text(), QStringLiteral("These files could not be converted:"));
        const QStringList lines = box->informativeText().split(u'\n');
        EXPECT_EQ(lines.size(), linePatterns.size()) << box->informativeText().toStdString();
        // A wrong number of lines has already been reported without stopping, so the loop ends
        // with the shorter list and does not read past it.
        for (qsizetype i = 0; i < std::min(lines.size(), linePatterns.size()); ++i) {
            EXPECT_TRUE(QRegularExpression(QRegularExpression::anchoredPattern(linePatterns[i]))
                            .match(lines[i])
                            .hasMatch())
                << lines[i].toStdString();
        }
        ASSERT_EQ(box->buttons().size(), 1);
        box->buttons().first()->click();
    };
}

class DialogTest : public RunTest {
  protected:
    // Blocks until the run and its dialogs are done, so the ModalDriver has to exist before the
    // call.
    int runWithoutArguments() {
        DesktopDialogs dialogs;
        return run(dialogs);
    }
};

TEST_F(DialogTest, CancelConvertsNothing) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ModalDriver driver({cancelDialog()});
    // Cancelling the choice of files counts as success with 0, unlike aborting at the overwrite
    // question, which gives -1.
    EXPECT_EQ(runWithoutArguments(), 0);
    EXPECT_EQ(driver.handled(), 1);
    EXPECT_FALSE(QFile::exists(path("a.cpp")));
}

TEST_F(DialogTest, YesConvertsEveryChosenFile) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("a.cpp"), "old\n"));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    // Only a.cpp exists beforehand, so the question must name it alone although b.cpp will be
    // written too.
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
        // The null string makes answer() dismiss the box without a button, which must have the
        // same effect as Abort.
        for (const QString& reply : {QStringLiteral("&Abort"), QString()}) {
            SCOPED_TRACE(existing);
            // A new folder for each of the four combinations, so that no output of one round
            // counts as existing in the next.
            QTemporaryDir folder;
            const auto at = [&](const char* name) {
                return folder.filePath(QString::fromLatin1(name));
            };
            ASSERT_TRUE(writeBytes(at("a.f"), "      X = 1\n"));
            ASSERT_TRUE(writeBytes(at("b.f"), "      Y = 2\n"));
            ASSERT_TRUE(writeBytes(at(existing), "old\n"));
            ModalDriver driver(
                {chooseFiles(folder.path(), {"a.f", "b.f"}), answer(reply, {at(existing)})});
            EXPECT_EQ(runWithoutArguments(), -1);
            EXPECT_EQ(driver.handled(), 2);
            EXPECT_FALSE(driver.unexpected());
            EXPECT_EQ(readBytes(at(existing)), QByteArray("old\n"));
            // The whole folder is compared, to catch a partial run: with b.cpp existing it must
            // hold a.f, b.cpp and b.f, and a new a.cpp would show that the first file was
            // converted before the question was settled.
            QStringList expected = {QString::fromLatin1(existing), "a.f", "b.f"};
            expected.sort();
            EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files, QDir::Name), expected);
        }
    }
}

TEST_F(DialogTest, FailedFilesAreListedAfterTheOthersWereConverted) {
    ASSERT_TRUE(writeBytes(path("a.f"), "      X = 1\n"));
    // A folder with the output's name counts as existing in the question but cannot be opened for
    // writing, even by root, so the conversion fails after a Yes.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("a.cpp")));
    ASSERT_TRUE(writeBytes(path("b.f"), "      Y = 2\n"));
    // A name that looks like markup must reach both the question and the report unchanged.
    ASSERT_TRUE(writeBytes(path("c<b>.f"), "      Z = 3\n"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("c<b>.cpp")));
    MessageCapture messages;
    ModalDriver driver(
        {chooseFiles(dir.path(), {"a.f", "b.f", "c<b>.f"}),
         answer(QStringLiteral("&Yes"), {path("a.cpp"), path("c<b>.cpp")}),
         acknowledgeFailures(
             {QRegularExpression::escape(path("a.f")) + QStringLiteral(": cannot write.*"),
              QRegularExpression::escape(path("c<b>.f")) + QStringLiteral(": cannot write.*")})});
    // Files that fail are reported in the box and in the messages, while the run still returns 0.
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
    explicit PresetChoice(std::vector<std::string> chosen) : chosen_(std::move(chosen)) {}
    // Only the choice is replaced. The overwrite question, the progress and the failure report
    // remain those of DesktopDialogs.
    std::vector<std::string> chooseFiles() override { return chosen_; }

  private:
    std::vector<std::string> chosen_;
};

// Feeds a FIFO in two parts with a pause between them, once a reader has opened it; gives up
// after a few seconds without one, so that a failing test cannot hang.
class SlowWriter {
  public:
    SlowWriter(const QString& fifo, std::chrono::milliseconds pause)
        : thread_([path = bytes(fifo), pause] {
              const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
              int descriptor = -1;
              // A blocking open would wait for a reader without limit. With O_NONBLOCK it fails at
              // once while there is none, so it can be retried every 5 ms until the time is up.
              // Blocking mode is restored afterwards for the writes.
              while ((descriptor = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 &&
                     std::chrono::steady_clock::now() < giveUp)
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              if (descriptor < 0)
                  return;
              ::fcntl(descriptor, F_SETFL, 0);
              const char first[] = "      X = 2\n";
              const char second[] = "      Y = 3\n";
              // The size less one leaves out the terminating NUL, which is not part of the source
              // text.
              [[maybe_unused]] ssize_t n = ::write(descriptor, first, sizeof first - 1);
              // The reader meets the end of the file only when the descriptor is closed, so
              // converting this file takes at least as long as the pause.
              std::this_thread::sleep_for(pause);
              n = ::write(descriptor, second, sizeof second - 1);
              ::close(descriptor);
          }) {}
    // Waits for the thread, which takes at most about 10 seconds plus the pause if no reader
    // comes.
    ~SlowWriter() { thread_.join(); }

  private:
    std::thread thread_;
};

TEST_F(DialogTest, ProgressOfASlowRunCanBeCancelledAfterTheCurrentFile) {
    const QStringList names = {"a.f", "slow.f", "c.f", "d.f", "e.f", "f.f", "g.f", "h.f"};
    std::vector<std::string> chosen;
    for (const QString& name : names) {
        if (name != QStringLiteral("slow.f")) {
            ASSERT_TRUE(writeBytes(path(name), "      X = 1\n"));
        }
        chosen.push_back(bytes(path(name)));
    }
    // Entry 1 is slow.f, left out of the loop's writes so that its name is free for the FIFO. One
    // ordinary file comes before it and six after it, which the cancellation can spare.
    ASSERT_EQ(::mkfifo(chosen[1].c_str(), 0600), 0);

    QString label;
    ModalDriver driver({[&label](QWidget* widget) {
        auto* progress = qobject_cast<QProgressDialog*>(widget);
        ASSERT_NE(progress, nullptr);
        label = progress->labelText();
        progress->findChild<QPushButton*>()->click();
    }});
    int status = 0;
    {
        // Declared in a block of its own so that the writer has been joined before the results are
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
    // The label counts from 1 and names from 0. "File 3 of 8" gives next = 2, which is c.f: a.cpp
    // and slow.cpp must then exist, and the outputs from c.cpp on must not.
    const int next = shown.captured(1).toInt() - 1;
    // The click can be taken no earlier than after slow.f, since the files before it are too quick
    // for the dialog to appear.
    ASSERT_GE(next, 2);
    ASSERT_LT(next, names.size());
    EXPECT_EQ(shown.captured(2), names[next]);
    for (int i = 0; i < names.size(); ++i) {
        const QString output = outputFileName(path(names[i]));
        EXPECT_EQ(QFile::exists(output), i < next) << names[i].toStdString();
    }
    // Cancelling does not cut short the file in progress: the part that arrived after the pause
    // was converted as well.
    EXPECT_EQ(readBytes(path(QStringLiteral("slow.cpp"))), QByteArray("X = 2;\nY = 3;\n"));
}

TEST_F(DialogTest, AShortRunShowsNoProgress) {
    std::vector<std::string> chosen;
    for (int i = 0; i < 50; ++i) {
        const QString name = QStringLiteral("f%1.f").arg(i);
        ASSERT_TRUE(writeBytes(path(name), "      X = 1\n"));
        chosen.push_back(bytes(path(name)));
    }
    // With no handlers, a modal widget that the timer sees is closed and marked unexpected. The
    // files are preset and no outputs exist, so neither a choice nor a question is due.
    ModalDriver driver({});
    PresetChoice dialogs(chosen);
    EXPECT_EQ(run(dialogs), 0);
    EXPECT_FALSE(driver.unexpected());
    EXPECT_EQ(readBytes(path(QStringLiteral("f49.cpp"))), QByteArray("X = 1;\n"));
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
    // Checked as a string, since splitting an empty text would still give one empty line.
    EXPECT_EQ(nameList({}), "");
    EXPECT_EQ(nameList({"a.cpp"}), "a.cpp");
    EXPECT_EQ(nameList({"a.cpp", "b.cpp"}), "a.cpp\nb.cpp");
    EXPECT_EQ(lines(nameList(names(20))).size(), 20);
    EXPECT_EQ(lines(nameList(names(20))).last(), QStringLiteral("f20"));
    // Twenty names are the most shown. The closing line comes on top of them, so 21 names give 21
    // lines, and 2000 names leave 2000 - 20 = 1980 to count.
    const QStringList twentyOne = lines(nameList(names(21)));
    ASSERT_EQ(twentyOne.size(), 21);
    EXPECT_EQ(twentyOne[19], QStringLiteral("f20"));
    EXPECT_EQ(twentyOne[20], QStringLiteral("and 1 more"));
    EXPECT_EQ(lines(nameList(names(2000))).last(), QStringLiteral("and 1980 more"));
}

} // namespace
