// Writes a file through a temporary file in the same directory that replaces the target only
// when everything was written, so an interrupted or failed write leaves any earlier file intact.
#pragma once

#include <QByteArray>
#include <QString>

class ReplacingFile {
  public:
    explicit ReplacingFile(QString path);
    ~ReplacingFile(); // removes the temporary file unless committed
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool open();
    bool write(const QByteArray& bytes);
    // Closes the temporary file and renames it over the target; false on any earlier or
    // present error, and the target is then untouched.
    bool commit();
    void cancel();

  private:
    QString path_;
    QString temporaryPath_;
    int descriptor_ = -1;
    bool ok_ = true;
};
