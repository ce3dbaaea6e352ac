// SPDX-License-Identifier: MIT
// Replays every fuzz input that once failed, through the same decoding as the fuzz targets.
#include "emit/conversionPass.h"
#include "fuzz/fuzzInput.h"
#include "io/infoFile.h"
#include "testFiles.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// The paths of the inputs of one kind, sorted by name; hidden files are none.
std::vector<std::string> inputs(const char* kind) {
    const std::string folder = testDataFile("../fuzz/regressions/") + kind;
    std::vector<std::string> files;
    for (const std::string& name : filesIn(folder)) {
        if (name[0] != '.')
            files.push_back(folder + '/' + name);
    }
    return files;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// What one replayed input gave: whether the pass succeeded, and the size and a hash of its
// output, so an expectation file stays small even for inputs whose output is megabytes.
class HashingSink : public LineSink {
  public:
    void writeLine(std::string_view first, std::string_view second) override {
        add(first);
        add(second);
        add("\n");
    }
    std::uint64_t hash = 14695981039346656037ull;
    std::uint64_t size = 0;

  private:
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            hash = (hash ^ std::uint8_t(c)) * 1099511628211ull;
        }
        size += bytes.size();
    }
};

std::string outcome(const std::string& input) {
    std::string text;
    ConversionOptions options;
    if (!decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), text,
                         options))
        return "too short\n";
    HashingSink sink;
    const bool converted = convertText(text, options, sink);
    char line[64];
    std::snprintf(line, sizeof line, "%llu bytes\n%016llx\n",
                  static_cast<unsigned long long>(sink.size),
                  static_cast<unsigned long long>(sink.hash));
    return std::string(converted ? "converts\n" : "fails\n") + line;
}

// Each input that once took a slow or rare path (deep nesting, long lines without a break
// character, extreme settings) has NAME.expected beside it; F77CXX_WRITE_EXPECTATIONS=1 writes
// the expectations of the inputs that lack one. Three changed with the text layer: constants
// are no longer spaced ("blank-line-spaced-into-a-moved-buffer", "odd-units-and-headers", whose
// DO WHILE also lost its DO), and a line is no longer cut inside a name
// ("long-line-without-breaks").
TEST(FuzzRegressions, PassInputs) {
    const bool writeMissing = std::getenv("F77CXX_WRITE_EXPECTATIONS") != nullptr;
    int replayed = 0;
    for (const std::string& file : inputs("pass")) {
        if (endsWith(file, ".expected"))
            continue;
        ++replayed;
        const std::string actual = outcome(readRawBytes(file));
        const std::string expectationFile = file + ".expected";
        if (!existsAt(expectationFile) && writeMissing)
            writeRawBytes(expectationFile, actual);
        ASSERT_TRUE(existsAt(expectationFile)) << "no expectation for " << file;
        EXPECT_EQ(actual, readRawBytes(expectationFile)) << file;
    }
    EXPECT_GT(replayed, 0) << "the regression folder is empty, so this test could not fail";
}

TEST(FuzzRegressions, InfoFileInputs) {
    ConversionOptions options;
    for (const std::string& file : inputs("info")) {
        options = ConversionOptions();
        readInfoBytes(readRawBytes(file), options);
        boundSettingsForSample(options);
        CountingSink sink;
        EXPECT_TRUE(convertText(fuzzSampleSource(), options, sink)) << file;
    }
}

} // namespace
