// SPDX-License-Identifier: MIT
// Whole-file reads into memory for files that do not say their size (pipes, terminals,
// devices) and for settings files, which are read only when they are plain files.
#pragma once

#include "io/fileIo.h"

#include <cstdint>
#include <string>

// Reads from the descriptor's current offset to its end, at most limit bytes, growing the
// buffer geometrically: linear time however small the pieces the descriptor hands out, and
// never more than the limit held. A plain file that says its size is read into exactly that.
ReadResult readGrowing(int descriptor, std::uint64_t limit, std::string& bytes);

// Reads a settings file: anything but a plain file (a FIFO, a device, a folder) is refused with
// "not a regular file" without waiting for it, since opening is done without blocking.
ReadResult readSettingsFile(const std::string& path, std::uint64_t limit, std::string& bytes);
