// SPDX-License-Identifier: MIT
// The check of a report path: lstat, then the first line of a plain file.
#include "io/reportPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ReportPathCheck unreadable(std::string* reason, int error) {
    if (reason)
        *reason = std::strerror(error);
    return ReportPathCheck::Unreadable;
}

} // namespace

ReportPathCheck checkReportPath(const std::string& path, std::string_view title,
                                std::string* reason) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return errno == ENOENT ? ReportPathCheck::New : unreadable(reason, errno);
    if (S_ISLNK(info.st_mode))
        return ReportPathCheck::SymbolicLink;
    if (!S_ISREG(info.st_mode))
        return ReportPathCheck::NotAReport;
    const int descriptor =
        ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0)
        return unreadable(reason, errno);
    // The title and the line feed after it (or the end of the file).
    std::string head(title.size() + 1, '\0');
    std::size_t done = 0;
    while (done < head.size()) {
        const ssize_t got = ::read(descriptor, head.data() + done, head.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += std::size_t(got);
    }
    ::close(descriptor);
    head.resize(done);
    const bool titled = head.size() >= title.size() && head.compare(0, title.size(), title) == 0 &&
                        (head.size() == title.size() || head[title.size()] == '\n');
    return titled ? ReportPathCheck::EarlierReport : ReportPathCheck::NotAReport;
}
