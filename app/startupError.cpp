// SPDX-License-Identifier: MIT
// One write per line, so that a message is never torn apart by other output.
#include "startupError.h"

#include <cerrno>
#include <string>
#include <unistd.h>

void startupError(std::string_view line) {
    std::string record(line);
    record.push_back('\n');
    const char* data = record.data();
    std::size_t left = record.size();
    while (left > 0) {
        const ssize_t written = ::write(STDERR_FILENO, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // nowhere left to say it
        data += written;
        left -= std::size_t(written);
    }
}
