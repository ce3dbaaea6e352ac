// File I/O around the pass: reads the input whole as 8-bit text, writes the output through a
// temporary file that replaces the old output only when everything was written.
#include "convertFile.h"
#include "../app/outputFileName.h"
#include "conversionPass.h"
#include "fileIo.h"
#include "replacingFile.h"

#include "debugOutput.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Buffered output is handed to the file in pieces of about this size.
constexpr qsizetype flushThreshold = qsizetype(1) << 20;

// Gathers lines in memory and passes them on once about 1 MiB is there. Nothing is flushed on
// destruction, so the owner must call flush after the last line. A failed write is remembered in
// ok_ and comes out through the result of that call.
class FileSink : public LineSink {
  public:
    explicit FileSink(ReplacingFile& file) : file_(file) {
        // Twice the threshold leaves room for the line that crosses it, so the buffer seldom has
        // to grow.
        buffer_.bytes.reserve(std::size_t(flushThreshold) * 2);
    }
    void writeLine(std::string_view first, std::string_view second) override {
        buffer_.writeLine(first, second);
        if (buffer_.bytes.size() >= std::size_t(flushThreshold))
            flush();
    }
    bool flush() {
        if (!buffer_.bytes.empty()) {
            // fromRawData does not copy, so the buffer may be cleared only after the write has
            // returned.
            if (!file_.write(
                    QByteArray::fromRawData(buffer_.bytes.data(), qsizetype(buffer_.bytes.size()))))
                ok_ = false;
            buffer_.bytes.clear();
        }
        return ok_;
    }

  private:
    ReplacingFile& file_;
    ByteSink buffer_;
    bool ok_ = true;
};

} // namespace

bool readInputBytes(const QString& path, QByteArray& bytes) {
    if (QFileInfo(path).isDir())
        return false;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    bytes = input.readAll();
    // readAll also returns what it got before a failure, so only the error state tells a partial
    // read from a complete one.
    return input.error() == QFileDevice::NoError;
}

OutputCheck checkOutput(const QString& inputPath, const QString& outputPath) {
    struct stat output;
    // An output that does not exist yet is the normal case. Other failures of stat also pass here
    // and are left to the later open.
    if (::stat(QFile::encodeName(outputPath).constData(), &output) != 0)
        return OutputCheck::Writable;
    struct stat input;
    // Device and inode name the file itself, and stat follows symbolic links, so two different
    // paths to one file are caught.
    if (::stat(QFile::encodeName(inputPath).constData(), &input) == 0 &&
        input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        return OutputCheck::ReplacesInput;
    // Directories, devices and files without write permission are turned down before anything is
    // opened for writing.
    if (!S_ISREG(output.st_mode) || ::access(QFile::encodeName(outputPath).constData(), W_OK) != 0)
        return OutputCheck::NotReplaceable;
    return OutputCheck::Writable;
}

bool writeOutputFile(const QString& outputPath, const QByteArray& bytes) {
    ReplacingFile output(outputPath);
    return output.open() && output.write(bytes) && output.commit();
}

namespace {

bool fail(std::string* reason, const char* what) {
    if (reason)
        *reason = what;
    return false;
}

} // namespace

// The input is in memory before the output is opened, and the old output stays in place until the
// commit. Each failure before that returns with its reason.
bool convertFile(const std::string& pathBytes, std::string* reason) {
    const QString path = QFile::decodeName(QByteArray::fromStdString(pathBytes));
    QByteArray bytes;
    if (!readInputBytes(path, bytes))
        return fail(reason, "cannot read");

    const std::string outputPathBytes = outputFileName(pathBytes);
    const QString outputPath = QFile::decodeName(QByteArray::fromStdString(outputPathBytes));
    debugLine(outputPathBytes);
    // Writing over the input would destroy it; the same test catches links to it.
    switch (checkOutput(path, outputPath)) {
    case OutputCheck::Writable:
        break;
    case OutputCheck::ReplacesInput:
        return fail(reason, "output would replace the input");
    case OutputCheck::NotReplaceable:
        return fail(reason, "cannot write");
    }

    ReplacingFile output(outputPath);
    if (!output.open())
        return fail(reason, "cannot write");
    FileSink sink(output);
    // The last piece is usually below the threshold and still in the buffer, so a successful pass
    // counts only once this flush succeeds too.
    if (!convertText(std::string_view(bytes.constData(), std::size_t(bytes.size())), sink) ||
        !sink.flush()) {
        output.cancel();
        return fail(reason, "cannot write");
    }
    if (!output.commit())
        return fail(reason, "cannot write");
    return true;
}
