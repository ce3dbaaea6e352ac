// SPDX-License-Identifier: MIT
// Reads "convert.info": setting lines that override the defaults, and the header blocks.
#pragma once

#include "convert/options.h"
#include "io/fileIo.h"

#include <cstdint>
#include <string>
#include <string_view>

// Sets options from the file at path. False when the file does not exist or cannot be read
// whole; the options are then untouched
// when nothing could be read, and what was read before a read error still applies. An existing
// file that cannot be read gives the debug line "Info file: cannot read PATH: REASON"; a file
// larger than limit is read no further than the limit. With reason given, the failure's reason
// ("No such file or directory", "Permission denied", "input larger than 1 GiB") is stored there
// instead, also for a missing file, and no debug line is written.
bool readInfoFile(const std::string& path, ConversionOptions& options,
                  std::uint64_t limit = defaultInputLimit, std::string* reason = nullptr);
// The same on the bytes of such a file.
void readInfoBytes(std::string_view bytes, ConversionOptions& options);
// The text without its first and last character; empty for fewer than 2 characters.
std::string stripQuotes(std::string_view text);
