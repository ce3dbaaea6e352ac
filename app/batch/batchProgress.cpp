// SPDX-License-Identifier: MIT
// The progress line of a batch run.
#include "app/batch/batchProgress.h"

#include "io/fileIo.h"

#include <cstdlib>
#include <unistd.h>

namespace {

// Only a terminal whose TERM is set, not empty and not "dumb" gets the redrawn line.
bool drawable(const BatchStreams& streams) {
    if (::isatty(streams.error) != 1)
        return false;
    const char* term = std::getenv("TERM");
    return term && *term && std::string(term) != "dumb";
}

} // namespace

// With one input or none the progress stays off whatever enabled says. The terminal is tested
// once, here.
Progress::Progress(BatchStreams& streams, bool enabled, std::size_t total)
    : streams_(streams), enabled_(enabled && total > 1), terminal_(drawable(streams)),
      total_(total) {}

void Progress::show(std::size_t done, const std::string& path) {
    if (!enabled_)
        return;
    const std::string line =
        "[" + std::to_string(done) + "/" + std::to_string(total_) + "] " + printableName(path);
    if (terminal_) {
        // The return and the erase to the end of the line keep a long path's tail from showing
        // behind a shorter one. No newline follows, so the next call overwrites this line.
        const std::string bytes = "\r\x1b[K" + line;
        writeAll(streams_.error, bytes.data(), bytes.size());
    } else {
        const std::string bytes = line + '\n';
        writeAll(streams_.error, bytes.data(), bytes.size());
    }
}

void Progress::clear() {
    if (enabled_ && terminal_)
        writeAll(streams_.error, "\r\x1b[K", 4);
}
