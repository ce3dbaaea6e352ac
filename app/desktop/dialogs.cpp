// SPDX-License-Identifier: MIT
// The file-open dialog, the overwrite question, the progress dialog and the failure report.
#include "app/desktop/dialogs.h"

#include "app/desktop/nameList.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

namespace {

const QString caption = QStringLiteral("FORTRAN to Cpp:");

QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

QString lastComponent(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return fromPath(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace

DesktopDialogs::DesktopDialogs() = default;
DesktopDialogs::~DesktopDialogs() = default;

std::vector<std::string> DesktopDialogs::chooseFiles() {
    const QStringList chosen = QFileDialog::getOpenFileNames(
        nullptr, QString(), QString(), QStringLiteral("Program File (*.F *.f *.h)"));
    std::vector<std::string> paths;
    paths.reserve(std::size_t(chosen.size()));
    for (const QString& path : chosen)
        paths.push_back(QFile::encodeName(path).toStdString());
    return paths;
}

// Only a click on "&Yes" continues; Enter takes "&Abort" and Escape is bound to nothing.
bool DesktopDialogs::confirmOverwrite(const std::vector<std::string>& existingOutputs) {
    QMessageBox box(QMessageBox::Question, caption,
                    QStringLiteral("Overwrite existing Cpp file(s)?"), QMessageBox::NoButton,
                    nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(fromPath(nameList(existingOutputs)));
    QPushButton* yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::ActionRole);
    QPushButton* abort = box.addButton(QStringLiteral("&Abort"), QMessageBox::ActionRole);
    box.setDefaultButton(abort);
    box.setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    box.exec();
    return box.clickedButton() == yes;
}

// The dialog shows itself only once the run has lasted about half a second, so short runs
// show nothing. Events are handled between files only: that paints it and takes a Cancel,
// which therefore stops the run after the file being converted.
bool DesktopDialogs::showProgress(std::size_t index, std::size_t count, const std::string& path) {
    if (!progress_) {
        progress_ = std::make_unique<QProgressDialog>();
        // File names are shown as they are, never read as markup.
        auto* label = new QLabel;
        label->setTextFormat(Qt::PlainText);
        progress_->setLabel(label);
        progress_->setWindowTitle(caption);
        progress_->setWindowModality(Qt::ApplicationModal);
        progress_->setMinimumDuration(500);
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setRange(0, int(count));
    }
    progress_->setLabelText(
        QStringLiteral("File %1 of %2\n%3").arg(index + 1).arg(count).arg(lastComponent(path)));
    progress_->setValue(int(index));
    QCoreApplication::processEvents();
    return !progress_->wasCanceled();
}

void DesktopDialogs::endProgress() {
    progress_.reset();
}

void DesktopDialogs::reportFailures(const std::vector<FailedInput>& failures) {
    std::vector<std::string> lines;
    lines.reserve(failures.size());
    for (const FailedInput& failure : failures)
        lines.push_back(failure.path + ": " + failure.reason);
    QMessageBox box(QMessageBox::Warning, caption,
                    QStringLiteral("These files could not be converted:"), QMessageBox::Ok,
                    nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(fromPath(nameList(lines)));
    box.exec();
}
