// The file-level steps of a conversion, shared by convertFile and the batch program: reading an
// input whole as 8-bit text, and the checks and the write that keep inputs and earlier outputs
// safe.
#pragma once

#include <QByteArray>
#include <QString>

// Reads the whole file; false for a directory or when it cannot be opened or read.
bool readInputBytes(const QString& path, QByteArray& bytes);
enum class OutputCheck { Writable, ReplacesInput, NotReplaceable };
// Whether the output names the input itself (also through a link), or an existing file that
// cannot be replaced (not a plain file, or not writable). One look-up of the output, which
// usually does not exist yet.
OutputCheck checkOutput(const QString& inputPath, const QString& outputPath);
// Writes bytes through a temporary file that replaces outputPath only when all was written.
bool writeOutputFile(const QString& outputPath, const QByteArray& bytes);
