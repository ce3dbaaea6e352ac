// SPDX-License-Identifier: MIT
// A report replaces only an earlier report or nothing: never a source named by mistake.
#include "io/reportPath.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

TEST(ReportPath, OnlyANewPathOrAnEarlierReportMayBeReplaced) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string base = dir.path();
    const std::string title = "# f77cxx-batch report";
    // The title has to be the whole first line, starting at the first byte and ended by a newline
    // or the end of the file. So bare.md passes without a newline, while longer.md fails on the
    // extra s and indented.md on its leading space.
    const struct {
        const char* name;
        const char* bytes; // nullptr: nothing there
        ReportPathCheck check;
    } cases[] = {
        {"new.md", nullptr, ReportPathCheck::New},
        {"old.md", "# f77cxx-batch report\n\n| File |\n", ReportPathCheck::EarlierReport},
        {"bare.md", "# f77cxx-batch report", ReportPathCheck::EarlierReport},
        {"a.f", "      PROGRAM A\n      END\n", ReportPathCheck::NotAReport},
        {"main.c", "int main() { return 0; }\n", ReportPathCheck::NotAReport},
        {"empty.md", "", ReportPathCheck::NotAReport},
        {"longer.md", "# f77cxx-batch reports\n", ReportPathCheck::NotAReport},
        {"indented.md", " # f77cxx-batch report\n", ReportPathCheck::NotAReport},
    };
    for (const auto& entry : cases) {
        const std::string path = base + "/" + entry.name;
        // A null pointer leaves the path absent, while an empty string still creates a file, which
        // counts as existing content and not as new.
        if (entry.bytes) {
            const int file = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
            const std::string bytes = entry.bytes;
            ASSERT_EQ(::write(file, bytes.data(), bytes.size()), ssize_t(bytes.size()));
            ::close(file);
        }
        EXPECT_EQ(checkReportPath(path, title), entry.check) << entry.name;
    }
    // The link leads to old.md, which passed as an earlier report above, so this answer shows that
    // the link itself is judged and not its target.
    ASSERT_EQ(::symlink("old.md", (base + "/link.md").c_str()), 0);
    EXPECT_EQ(checkReportPath(base + "/link.md", title), ReportPathCheck::SymbolicLink);
    // Opening a FIFO for reading normally waits for a writer, and none comes here, so the check
    // must answer without that wait.
    ASSERT_EQ(::mkfifo((base + "/fifo.md").c_str(), 0600), 0);
    EXPECT_EQ(checkReportPath(base + "/fifo.md", title), ReportPathCheck::NotAReport);
    EXPECT_EQ(checkReportPath(base, title), ReportPathCheck::NotAReport);
}
