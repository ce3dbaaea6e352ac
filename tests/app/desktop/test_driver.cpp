// SPDX-License-Identifier: MIT
// The driver's decisions with fake dialogs: the overwrite question, progress, stopping, the
// failure report and the options left by the toolkit. No toolkit here: the driver has none.
#include "app/desktop/driver.h"
#include "arguments.h"
#include "convert/typed/treeHeader.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "errorCapture.h"
#include "io/outputFileName.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Dialogs that answer from fields and record what they were asked to show.
struct FakeDialogs : DriverDialogs {
    // Empty by default, which is the answer of a user who chose no file.
    std::vector<std::string> chosen;
    bool overwrite = true;
    std::size_t cancelAt = SIZE_MAX; // the first index whose progress says stop

    // One entry for each call, so the size tells how often the question was asked.
    std::vector<std::vector<std::string>> questions;
    std::vector<std::string> progress; // "index/count path"
    int progressEnded = 0;
    std::vector<std::vector<FailedInput>> reports;

    std::vector<std::string> chooseFiles() override { return chosen; }
    bool confirmOverwrite(const std::vector<std::string>& existing) override {
        questions.push_back(existing);
        return overwrite;
    }
    bool showProgress(std::size_t index, std::size_t count, const std::string& path) override {
        progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + path);
        // True means go on. With cancelAt 1, index 0 goes on and index 1 stops, which leaves one
        // file converted; the default SIZE_MAX is above every real index and never stops.
        return index < cancelAt;
    }
    void endProgress() override { ++progressEnded; }
    void reportFailures(const std::vector<FailedInput>& failures) override {
        reports.push_back(failures);
    }
};

// Runs with the working directory at a fresh temporary folder.
class DriverTest : public ::testing::Test {
  protected:
    // Fatal assertions in SetUp keep the test body from running, so no test writes its files into
    // the directory the test program was started from.
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        ASSERT_TRUE(working.changed());
    }
    std::string path(const char* name) const { return dir.file(name); }
    // Without arguments the driver takes its files from the dialogs; with one it converts the
    // named file. The argument object lives until runConverter has returned.
    int run(DriverDialogs& dialogs, std::vector<std::string> arguments = {}) {
        Arguments argv(std::move(arguments));
        return runConverter(argv.count(), argv.vector(), &dialogs);
    }
    // Has to be declared before the working directory, which is initialised from its path and,
    // being destroyed first, is gone before the folder is.
    TemporaryFolder dir;
    WorkingDirectory working{dir.path()};
};

// Looks for a whole line at any position, so other messages around it do not matter.
bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(DriverTest, TheQuestionNamesEveryExistingOutputOnce) {
    struct Case {
        const char* name;
        std::vector<const char*> inputs;
        std::vector<const char*> existing;
        std::vector<const char*> named;
    };
    // In the row with one shared output, a.f and a.F both lead to a.cpp, which is named a single
    // time. That row needs a file system that tells upper from lower case.
    const Case cases[] = {
        {"none exists", {"a.f", "b.f"}, {}, {}},
        {"only a later one", {"a.f", "b.f", "c.f"}, {"b.cpp"}, {"b.cpp"}},
        {"in input order", {"c.f", "a.f", "b.f"}, {"a.cpp", "c.cpp"}, {"c.cpp", "a.cpp"}},
        {"two inputs, one output", {"a.f", "a.h", "a.F"}, {"a.cpp"}, {"a.cpp"}},
        {"a folder in the way", {"a.f"}, {"a.cpp/"}, {"a.cpp"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each row, so that outputs converted in one row do not exist already in the
        // next.
        TemporaryFolder folder;
        const auto at = [&](const char* name) { return folder.file(name); };
        FakeDialogs dialogs;
        // In the row where no output exists the question never comes up, so this answer has no
        // effect and the run returns 0.
        dialogs.overwrite = false;
        for (const char* input : c.inputs) {
            ASSERT_TRUE(writeRawBytes(at(input), "      X = 1\n"));
            dialogs.chosen.push_back(at(input));
        }
        for (const char* output : c.existing) {
            const std::string name = output;
            // A trailing slash in the table asks for a folder instead of a file. The expected name
            // has no slash, because the driver names the output path it wanted to write.
            ASSERT_TRUE(name.back() == '/' ? ::mkdir(at(output).c_str(), 0755) == 0
                                           : writeRawBytes(at(output), "old\n"));
        }
        std::vector<std::string> named;
        for (const char* output : c.named)
            named.push_back(at(output));

        const int status = run(dialogs);
        if (named.empty()) {
            EXPECT_EQ(status, 0);
            EXPECT_TRUE(dialogs.questions.empty());
        } else {
            // Refused: nothing at all is written, the existing outputs keep their bytes.
            EXPECT_EQ(status, -1);
            // Fatal, because the next check reads the first entry.
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0], named);
            EXPECT_TRUE(dialogs.progress.empty());
            // Counting the entries catches a stray file of any name: three inputs and two existing
            // outputs must still be five.
            EXPECT_EQ(folder.names().size(), c.inputs.size() + c.existing.size());
            for (const char* output : c.existing) {
                // The folder in the way has no bytes to compare, so it is passed over.
                if (isPlainFile(at(output))) {
                    EXPECT_EQ(readRawBytes(at(output)), "old\n");
                }
            }
        }
    }
}

TEST_F(DriverTest, StoppingAfterAFileKeepsWhatWasWritten) {
    const char* names[] = {"a.f", "b.f", "c.f", "d.f"};
    // Stops at the first file, at the second, at the last, and not at all.
    for (std::size_t cancelAt : {std::size_t(0), std::size_t(1), std::size_t(3), SIZE_MAX}) {
        SCOPED_TRACE(cancelAt);
        TemporaryFolder folder;
        FakeDialogs dialogs;
        for (const char* name : names) {
            const std::string input = folder.file(name);
            ASSERT_TRUE(writeRawBytes(input, "      X = 1\n"));
            dialogs.chosen.push_back(input);
        }
        dialogs.cancelAt = cancelAt;
        EXPECT_EQ(run(dialogs), 0);
        // The file whose progress says stop is itself not converted: cancelAt 1 leaves only a.cpp,
        // cancelAt 3 leaves three outputs, and SIZE_MAX is cut down to all four.
        const std::size_t converted = std::min(cancelAt, std::size(names));
        for (std::size_t i = 0; i < std::size(names); ++i) {
            const std::string output = outputFileName(dialogs.chosen[i]);
            // Checks both directions: the outputs before the stop exist and those from it onwards
            // do not.
            EXPECT_EQ(existsAt(output), i < converted) << i;
        }
        // Asked before every file up to the one where the answer was to stop.
        const std::size_t asked = cancelAt < std::size(names) ? cancelAt + 1 : std::size(names);
        // With cancelAt 1 there are two entries, "0/4" and "1/4", as the question that was
        // answered with stop is recorded too. The comparison comes before the addition because
        // SIZE_MAX + 1 would wrap to 0.
        ASSERT_EQ(dialogs.progress.size(), asked);
        for (std::size_t i = 0; i < dialogs.progress.size(); ++i)
            EXPECT_EQ(dialogs.progress[i], std::to_string(i) + "/4 " + dialogs.chosen[i]);
        // Progress is closed exactly once however the loop ends, even when it stops before the
        // first file.
        EXPECT_EQ(dialogs.progressEnded, 1);
        EXPECT_TRUE(dialogs.reports.empty());
    }
}

// Of the four inputs b.f is never written, so reading it fails, and a folder named e.cpp makes
// writing e.f fail. The good c.f lies between them to show that the loop goes on after a failure.
TEST_F(DriverTest, FailuresAreReportedOnceAfterTheLoopWithTheirReasons) {
    ASSERT_TRUE(writeRawBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeRawBytes(path("c.f"), "      Z = 1\n"));
    ASSERT_TRUE(writeRawBytes(path("e.f"), "      V = 1\n"));
    ASSERT_EQ(::mkdir(path("e.cpp").c_str(), 0755), 0);
    FakeDialogs dialogs;
    dialogs.chosen = {path("a.f"), path("b.f"), path("c.f"), path("e.f")};
    ErrorCapture messages;
    // Failed files do not change the status. The folder e.cpp counts as an existing output, and
    // the run gets past the question because the fake agrees by default.
    EXPECT_EQ(run(dialogs), 0);
    ASSERT_EQ(dialogs.reports.size(), 1u);
    const std::vector<FailedInput>& failures = dialogs.reports[0];
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].path, path("b.f"));
    // A search that may only match at position 0 is a test for the beginning; the rest of the
    // reason is left open.
    EXPECT_EQ(failures[0].reason.rfind("cannot read", 0), 0u) << failures[0].reason;
    EXPECT_EQ(failures[1].path, path("e.f"));
    EXPECT_EQ(failures[1].reason.rfind("cannot write", 0), 0u) << failures[1].reason;
    // The debug lines are as before, and the good files were converted.
    const std::vector<std::string> lines = messages.lines();
    EXPECT_TRUE(contains(lines, "File IO error during " + path("b.f")));
    EXPECT_TRUE(contains(lines, "File IO error during " + path("e.f")));
    EXPECT_EQ(readRawBytes(path("c.cpp")), "Z = 1;\n");
}

// With TypedUnits the files chosen together are one tree: its header (the prototypes of both)
// goes beside each of them with the runtime's copy; a header changed by hand is kept, and named
// among the failures.
TEST_F(DriverTest, TypedFilesChosenTogetherAreOneTree) {
    // The second routine passes its argument on to the first, which writes to it, so the two units
    // depend on each other across files.
    const std::string writer = "      SUBROUTINE SETONE( N )\n      N = 1\n      END\n";
    const std::string caller = "      SUBROUTINE PASSON( M )\n      CALL SETONE( M )\n      END\n";
    ASSERT_EQ(::mkdir(path("lib").c_str(), 0755), 0);
    ASSERT_TRUE(writeRawBytes(path("a.f"), writer));
    ASSERT_TRUE(writeRawBytes(path("lib/b.f"), caller));
    // Read by the driver from the working directory. It has to say the same as the options set by
    // hand below, or the expected header would differ from the written one.
    ASSERT_TRUE(writeRawBytes(path("convert.info"), "TypedUnits = 1\n"));
    ConversionOptions options;
    options.TypedUnits = 1;
    // Computes the expected header from the same paths and texts, in the order in which the files
    // are chosen below.
    const std::string header =
        typedTreeHeader(buildTypedTree({{path("a.f"), scanTypedUnits(writer, options)},
                                        {path("lib/b.f"), scanTypedUnits(caller, options)}}));
    FakeDialogs dialogs;
    dialogs.chosen = {path("a.f"), path("lib/b.f")};
    EXPECT_EQ(run(dialogs), 0);
    EXPECT_TRUE(dialogs.reports.empty());
    EXPECT_EQ(readRawBytes(path("f77cxx.hpp")), header);
    EXPECT_EQ(readRawBytes(path("lib/f77cxx.hpp")), header);
    EXPECT_TRUE(isPlainFile(path("lib/f77cxx/fortran.hpp")));
    EXPECT_EQ(readRawBytes(path("lib/b.cpp")).rfind("#include \"f77cxx.hpp\"\n", 0), 0u);

    // Stands for a change by hand: the appended line makes the file differ from what the first run
    // wrote.
    ASSERT_TRUE(writeRawBytes(path("lib/f77cxx.hpp"), header + "// finished\n"));
    ErrorCapture messages;
    // Uses the same dialogs again. The first run reported nothing, so exactly one report
    // afterwards belongs to this run; the outputs of the first run exist by now and the fake
    // agrees to replace them.
    EXPECT_EQ(run(dialogs), 0);
    ASSERT_EQ(dialogs.reports.size(), 1u);
    ASSERT_EQ(dialogs.reports[0].size(), 1u);
    EXPECT_EQ(dialogs.reports[0][0].path, path("lib/f77cxx.hpp"));
    EXPECT_EQ(dialogs.reports[0][0].reason,
              "changed since it was written (or not written by f77cxx)");
    EXPECT_EQ(readRawBytes(path("lib/f77cxx.hpp")), header + "// finished\n");
}

// The dialogs are handed over but must stay unused: a named file replaces its existing output
// without a question, and a missing one still returns 0 without a report. The bare names are found
// through the working directory of the fixture.
TEST_F(DriverTest, AFileArgumentAsksAndShowsNothing) {
    ASSERT_TRUE(writeRawBytes(path("a.f"), "      X = 1\n"));
    ASSERT_TRUE(writeRawBytes(path("a.cpp"), "old\n"));
    for (const char* name : {"a.f", "missing.f"}) {
        FakeDialogs dialogs;
        ErrorCapture messages;
        EXPECT_EQ(run(dialogs, {name}), 0);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.progress.empty());
        EXPECT_EQ(dialogs.progressEnded, 0);
        EXPECT_TRUE(dialogs.reports.empty());
    }
    EXPECT_EQ(readRawBytes(path("a.cpp")), "X = 1;\n");
}

TEST_F(DriverTest, AnOptionLeftByTheToolkitIsAUsageError) {
    ASSERT_TRUE(writeRawBytes(path("a.f"), "      X = 1\n"));
    // An option is refused wherever it stands, also after a file name, and a single dash counts as
    // one.
    const std::vector<std::vector<std::string>> calls = {
        {"-x"}, {"--bogus", "a.f"}, {"a.f", "-q"}, {"-"}};
    for (const std::vector<std::string>& arguments : calls) {
        SCOPED_TRACE(arguments[0]);
        FakeDialogs dialogs;
        // If the driver ignored the option and fell back to the dialogs, this file would be
        // converted and the check for a.cpp would notice.
        dialogs.chosen = {path("a.f")};
        ErrorCapture messages;
        EXPECT_EQ(run(dialogs, arguments), 2);
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_TRUE(dialogs.progress.empty());
        EXPECT_FALSE(existsAt(path("a.cpp")));
        const std::vector<std::string> lines = messages.lines();
        // Fatal, because the next check reads the first line.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].rfind("f77cxx: unknown option -", 0), 0u) << lines[0];
    }
    // Written as a path, such a name is a file like any other.
    ASSERT_TRUE(writeRawBytes(path("-x.f"), "      Y = 1\n"));
    FakeDialogs dialogs;
    // The leading "./" means the argument no longer begins with a dash, which is what marks an
    // option.
    EXPECT_EQ(run(dialogs, {"./-x.f"}), 0);
    EXPECT_EQ(readRawBytes(path("-x.cpp")), "Y = 1;\n");
}

} // namespace
