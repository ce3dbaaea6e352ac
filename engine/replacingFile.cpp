// Temporary file and rename. Nothing is synced to disk: the rename alone keeps an interrupted
// conversion from leaving a half-written output, at no cost per file.
#include "replacingFile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t newFileMode() {
    static const mode_t mode = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mode_t(0666 & ~mask);
    }();
    return mode;
}

} // namespace

ReplacingFile::ReplacingFile(QString path) : path_(std::move(path)) {}

ReplacingFile::~ReplacingFile() {
    cancel();
}

bool ReplacingFile::open() {
    newFileMode();
    // One look-up of the target: its mode, and whether it is a link, which is followed so that
    // the file it points to is replaced and the link stays.
    struct stat existing;
    bool exists = ::lstat(QFile::encodeName(path_).constData(), &existing) == 0;
    if (exists && S_ISLNK(existing.st_mode)) {
        const QString target = QFileInfo(path_).canonicalFilePath();
        if (!target.isEmpty())
            path_ = target;
        exists = ::stat(QFile::encodeName(path_).constData(), &existing) == 0;
    }
    const QFileInfo info(path_);
    QByteArray pattern = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
    descriptor_ = ::mkstemp(pattern.data());
    if (descriptor_ < 0)
        return false;
    temporaryPath_ = QFile::decodeName(pattern);
    const mode_t mode = exists ? mode_t(existing.st_mode & 07777) : newFileMode();
    if (::fchmod(descriptor_, mode) != 0)
        ok_ = false;
    return true;
}

bool ReplacingFile::write(const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (ok_ && left > 0) {
        const ssize_t written = ::write(descriptor_, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            ok_ = false;
            break;
        }
        data += written;
        left -= written;
    }
    return ok_;
}

bool ReplacingFile::commit() {
    if (descriptor_ < 0)
        return false;
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        ok_ = false;
    if (!ok_ || ::rename(QFile::encodeName(temporaryPath_).constData(),
                         QFile::encodeName(path_).constData()) != 0) {
        ::unlink(QFile::encodeName(temporaryPath_).constData());
        temporaryPath_.clear();
        return false;
    }
    temporaryPath_.clear();
    return true;
}

void ReplacingFile::cancel() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporaryPath_.isEmpty()) {
        ::unlink(QFile::encodeName(temporaryPath_).constData());
        temporaryPath_.clear();
    }
}
