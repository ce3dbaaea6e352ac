// SPDX-License-Identifier: MIT
// The one-file ladder on its own: every outcome, what it leaves on disk, and an unchanged
// output left alone.
#include "io/convertOneFile.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Gives each test an empty folder. The tests hand the content to convertOneFile themselves, so the
// files made here matter for their identity and for what is left of them.
class LadderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    std::string raw(const char* name) const { return dir.file(name); }
    TemporaryFolder dir;
};

// Writes the bytes it is given, unchanged, as the conversion.
bool copyStep(std::string&& bytes, LineSink& sink) {
    // The sink ends the line itself: "x" arrives on disk as "x\n". Empty content writes no line at
    // all, where a call would have added a lone line feed.
    if (!bytes.empty())
        sink.writeLine(bytes);
    return true;
}

bool tooLargeStep(std::string&&, LineSink& sink) {
    // A line goes to the sink before the step gives up, so the test can show that text already
    // accepted never reaches the output name.
    sink.writeLine("partial");
    return false;
}

TEST_F(LadderTest, TheLadderNamesEveryOutcome) {
    ASSERT_TRUE(writeRawBytes(raw("in.f"), "input\n"));
    ASSERT_TRUE(writeRawBytes(raw("self.cpp"), "self\n"));
    // The link leads nowhere, so its target cannot be read before or after. That is why the table
    // expects "<missing>" for it.
    ASSERT_EQ(::symlink("elsewhere", raw("link.cpp").c_str()), 0);
    ASSERT_EQ(::mkdir(raw("dir.cpp").c_str(), 0755), 0);
    // Stands for a preparation that fails: the text it puts into reason must come back as the
    // detail of a CannotWrite result, and no output may appear.
    const auto refusesPrepare = [](std::string& reason) {
        reason = "Not a directory";
        return false;
    };
    // The rows share one folder and run in order, and just the first one may add a file. The list
    // of names after the loop depends on that.
    const struct {
        const char* input;
        const char* output;
        ConvertStep step;
        PrepareStep prepare;
        FileOutcome outcome;
        const char* detail;
        const char* left; // what the output holds afterwards
    } cases[] = {
        {"in.f", "new.cpp", copyStep, {}, FileOutcome::Converted, "", "x\n"},
        {"self.cpp", "self.cpp", copyStep, {}, FileOutcome::ReplacesInput, "", "self\n"},
        {"in.f", "link.cpp", copyStep, {}, FileOutcome::SymbolicLink, "", "<missing>"},
        {"in.f", "dir.cpp", copyStep, {}, FileOutcome::CannotWrite, "Is a directory", "<missing>"},
        {"in.f", "big.cpp", tooLargeStep, {}, FileOutcome::LineTooLarge, "", "<missing>"},
        {"in.f", "late.cpp", copyStep, refusesPrepare, FileOutcome::CannotWrite, "Not a directory",
         "<missing>"},
    };
    for (const auto& c : cases) {
        const std::string input = raw(c.input);
        const std::string output = raw(c.output);
        // The content is the "x" passed here, not what the input file holds. So new.cpp becomes
        // "x\n" although in.f contains "input\n", while self.cpp is refused because both paths
        // name one file.
        const FileResult result = convertOneFile(
            std::string("x"), {input, output, WritePolicy::Always, ReplacedFile::Close}, c.step,
            c.prepare);
        EXPECT_EQ(result.outcome, c.outcome) << c.output;
        EXPECT_EQ(result.detail, c.detail) << c.output;
        // With ReplacedFile::Close no descriptor may come back, whatever the outcome; -1 stands
        // for none.
        EXPECT_EQ(result.replacedFile, -1) << c.output;
        // A directory has no content to compare; the list of names below shows that it is still
        // there.
        if (std::string(c.output) != "dir.cpp") {
            EXPECT_EQ(readRawBytes(output), c.left) << c.output;
        }
    }
    // Nothing but the inputs, the one output and the refused targets: no temporary file.
    EXPECT_EQ(dir.names(),
              std::vector<std::string>({"dir.cpp", "in.f", "link.cpp", "new.cpp", "self.cpp"}));
}

TEST_F(LadderTest, TheLadderLeavesAnUnchangedOutputAloneAndHandsBackAReplacedOne) {
    const std::string input = raw("in.f");
    const std::string output = raw("out.cpp");
    ASSERT_TRUE(writeRawBytes(input, "input\n"));
    ASSERT_TRUE(writeRawBytes(output, "same\n"));
    struct stat before;
    ASSERT_EQ(::stat(output.c_str(), &before), 0);

    // The step turns "same" into "same\n", which is what the output already holds.
    FileResult result = convertOneFile(
        std::string("same"), {input, output, WritePolicy::SkipUnchanged, ReplacedFile::HandBack},
        copyStep);
    EXPECT_EQ(result.outcome, FileOutcome::Converted);
    EXPECT_TRUE(result.unchanged);
    EXPECT_EQ(result.replacedFile, -1);
    struct stat after;
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    // The same inode proves that the file was not replaced: a new file renamed over it would have
    // equal content but another inode.
    EXPECT_EQ(after.st_ino, before.st_ino);

    result = convertOneFile(std::string("other"),
                            {input, output, WritePolicy::SkipUnchanged, ReplacedFile::HandBack},
                            copyStep);
    EXPECT_EQ(result.outcome, FileOutcome::Converted);
    EXPECT_FALSE(result.unchanged);
    EXPECT_EQ(readRawBytes(output), "other\n");
    // The replaced file is still open for the caller, who frees it away from the writer.
    ASSERT_GE(result.replacedFile, 0);
    struct stat replaced;
    ASSERT_EQ(::fstat(result.replacedFile, &replaced), 0);
    // The descriptor still leads to the old inode, but its link count is 0 because the new file
    // has taken over its name. The system frees its blocks when the descriptor is closed, so the
    // caller who asked for HandBack has to close it.
    EXPECT_EQ(replaced.st_ino, before.st_ino);
    EXPECT_EQ(replaced.st_nlink, 0u);
    ::close(result.replacedFile);
}

} // namespace
