// SPDX-License-Identifier: MIT
// The standard streams of the batch program: results checked write by write, messages counted
// as failed when they cannot be written.
#include "app/batch/batchStreams.h"

#include "io/fileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

BatchStreams standardStreams() {
    BatchStreams streams;
    // The order matters: open returns the lowest free descriptor, so going upwards it usually
    // lands on the closed one itself, and dup2 is needed only when it does not.
    for (int descriptor : {0, 1, 2}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
        // The descriptor now accepts writes, so its closed state has to be recorded here;
        // otherwise results would vanish into /dev/null and count as written.
        if (descriptor == 0)
            streams.inputError = EBADF;
        else if (descriptor == 1)
            streams.outputError = EBADF;
        else
            streams.errorFailed = true;
    }
    return streams;
}

bool writeResult(BatchStreams& streams, const char* data, std::size_t size) {
    // Set before the error test, so that finishStreams reports an output closed from the start
    // once results were meant for it.
    streams.wroteOutput = true;
    if (streams.outputError != 0)
        return false;
    if (!writeAll(streams.output, data, size)) {
        streams.outputError = errno;
        return false;
    }
    return true;
}

bool writeResult(BatchStreams& streams, const std::string& text) {
    return writeResult(streams, text.data(), text.size());
}

void writeMessage(BatchStreams& streams, const std::string& line) {
    const std::string record = line + '\n';
    if (!writeAll(streams.error, record.data(), record.size()))
        streams.errorFailed = true;
}

bool finishStreams(BatchStreams& streams) {
    // The errors passed over include those of a target that cannot be synced, such as a pipe. An
    // EBADF comes up again at the close below.
    if (streams.wroteOutput && streams.outputError == 0) {
        // The last chance for a delayed write error (NFS, a full disk behind a pipe).
        if (::fsync(streams.output) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP &&
            errno != EBADF)
            streams.outputError = errno;
        // An error from fsync is kept over one from close. The output is gone after this, so no
        // result may be written later.
        if (::close(streams.output) != 0 && errno != EINTR && streams.outputError == 0)
            streams.outputError = errno;
    }
    if (streams.wroteOutput && streams.outputError != 0) {
        writeMessage(streams,
                     "f77cxx-batch: standard output: " + systemReason(streams.outputError));
        return false;
    }
    return true;
}
