// SPDX-License-Identifier: MIT
// Converts one file next to itself: the pass wrapped by the file layer.
#pragma once

#include "convert/options.h"
#include "convert/typed/typedInput.h"
#include "io/convertOneFile.h"
#include "io/fileIo.h"

#include <cstdint>
#include <string>

// Converts the file at path into outputFileName(path). False when the input cannot be read or
// is larger than limit, the output cannot be written, or the output would replace the input or
// is a symbolic link; reason, when given, then says why: "cannot read: No such file or
// directory", "input larger than 1 GiB", "output would replace the input", "output is a
// symbolic link", "cannot write: No space left on device". typed, in the typed mode, is the
// tree the file belongs to and its scan.
bool convertFile(const std::string& path, const ConversionOptions& options,
                 std::string* reason = nullptr, std::uint64_t limit = defaultInputLimit,
                 const TypedInput* typed = nullptr);
// The desktop program's words for an outcome of the ladder that failed; empty for Converted.
std::string fileOutcomeReason(const FileResult& result);
