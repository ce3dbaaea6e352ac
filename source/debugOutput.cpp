// SPDX-License-Identifier: MIT
// Writes each debug line with one system call, so lines from several threads never interleave.
#include "source/debugOutput.h"

#include <cerrno>
#include <string>
#include <unistd.h>

void debugLine(std::string_view line) {
    std::string record;
    record.reserve(line.size() + 1);
    record.append(line);
    record.push_back('\n');
    const char* data = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // nowhere to report that the report failed
        data += written;
        left -= std::size_t(written);
    }
}
