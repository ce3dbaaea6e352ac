// SPDX-License-Identifier: MIT
// The settings file: setting lines, value forms, header blocks and the messages.
#include "childProcess.h"
#include "errorCapture.h"
#include "io/infoFile.h"
#include "testFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Gives each test default options and an own folder in which read() puts the settings file.
class InfoFileTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.valid()); }
    // Writes the content as convert.info and reads it into the shared options. Nothing is reset,
    // so values from an earlier call remain; a test that reads twice assigns fresh
    // ConversionOptions in between.
    bool read(const std::string& content) {
        const std::string path = dir.file("convert.info");
        if (!writeRawBytes(path, content))
            return false;
        return readInfoFile(path, options);
    }
    ConversionOptions options;
    TemporaryFolder dir;
};

// No character is checked: "xaby" loses its x and y just as a quoted text loses its quotes. One
// character or none gives an empty text, so nothing is taken from an empty string.
TEST(StripQuotes, DropsFirstAndLastWhateverTheyAre) {
    EXPECT_EQ(stripQuotes("\"ab\""), "ab");
    EXPECT_EQ(stripQuotes("xaby"), "ab");
    EXPECT_EQ(stripQuotes("\"\""), "");
    EXPECT_EQ(stripQuotes(";"), "");
    EXPECT_EQ(stripQuotes(""), "");
    EXPECT_EQ(stripQuotes(std::string("\0\xe9\0", 3)), "\xe9");
}

// Each row states all five fields after one line, not just the one it sets, so a line that also
// changes another field fails. The defaults are ";", "cont", one blank, 2 and 85.
TEST_F(InfoFileTest, SingleSettingLines) {
    // Texts lose their first and last character: an unquoted cont becomes "on" and a single ";"
    // becomes empty. Numbers are not stripped, so "4" in quotes gives 0, as do text after the
    // number and 2147483648, one more than an int holds. Three parts, as in a = b = c, change
    // nothing and give no message, whereas a well-formed line with an unknown key is reported.
    // Keys must match in case.
    const struct {
        const char* line;
        const char* endOfStatement;
        const char* gotoLabel;
        const char* indentString;
        int indentLength;
        int maxLineLength;
        const char* message;
    } cases[] = {
        {"EndOfStatement = ;", "", "cont", " ", 2, 85, nullptr},
        {"GotoLabel = cont", ";", "on", " ", 2, 85, nullptr},
        {"IndentString = \"\\t\"", ";", "cont", "\\t", 2, 85, nullptr},
        {"IndentLength = \"4\"", ";", "cont", " ", 0, 85, nullptr},
        {"MaxLineLength = 100 # wide", ";", "cont", " ", 2, 0, nullptr},
        {"MaxLineLength == 100", ";", "cont", " ", 2, 100, nullptr},
        {"  MaxLineLength =  -7  ", ";", "cont", " ", 2, -7, nullptr},
        {"MaxLineLength = 2147483648", ";", "cont", " ", 2, 0, nullptr},
        {"maxlinelength = 100", ";", "cont", " ", 2, 85,
         "Ignoring info file command maxlinelength = 100"},
        {"a = b = c", ";", "cont", " ", 2, 85, nullptr},
        {"=GotoLabel=\"L\"=", ";", "L", " ", 2, 85, nullptr},
        {"# GotoLabel = \"L\"", ";", "cont", " ", 2, 85, nullptr},
        {" x ", ";", "cont", " ", 2, 85, nullptr},
        {"Version = anything", ";", "cont", " ", 2, 85, nullptr},
        {"Odd%s%n = 50% done", ";", "cont", " ", 2, 85,
         "Ignoring info file command Odd%s%n = 50% done"},
        {"IndentLength = = 3", ";", "cont", " ", 2, 85, nullptr},
        {"IndentLength == ", ";", "cont", " ", 2, 85, nullptr},
        {"IndentLength = \t", ";", "cont", " ", 2, 85, nullptr},
        {"IndentLength =\xa0 ", ";", "cont", " ", 2, 85, nullptr},
        {"IndentLength = =", ";", "cont", " ", 0, 85, nullptr},
        {"IndentString = \"\"", ";", "cont", "", 2, 85, nullptr},
    };
    for (const auto& c : cases) {
        options = ConversionOptions();
        // A new capture for each row keeps the messages of earlier rows out of the comparison.
        ErrorCapture messages;
        ASSERT_TRUE(read(std::string(c.line) + '\n')) << c.line;
        EXPECT_EQ(options.EndOfStatement, c.endOfStatement) << c.line;
        EXPECT_EQ(options.GotoLabel, c.gotoLabel) << c.line;
        EXPECT_EQ(options.IndentString, c.indentString) << c.line;
        EXPECT_EQ(options.IndentLength, c.indentLength) << c.line;
        EXPECT_EQ(options.MaxLineLength, c.maxLineLength) << c.line;
        EXPECT_EQ(messages.lines(), c.message ? Lines({c.message}) : Lines()) << c.line;
    }
}

TEST_F(InfoFileTest, TheExampleFile) {
    // The word after FileHeader is the line that ends the block, and here that line is kept as the
    // block's last one. In the second block the CR before each line feed is dropped, so "//" still
    // matches. The dashed line starts with the same characters but does not end the block, because
    // whole lines are compared.
    ASSERT_TRUE(read("# settings for the converter\n"
                     "Version = 1\n"
                     "EndOfStatement = \";\"\n"
                     "GotoLabel = \"L\"\n"
                     "IndentString = \"    \"\n"
                     "IndentLength = 1\n"
                     "AutoDecIndex = 0\n"
                     "MaxLineLength = 100\n"
                     "FileHeader = */\n"
                     "/*\n"
                     " * Converted from FORTRAN.\n"
                     "*/\n"
                     "ProgramHeader = //\r\n"
                     "// -------------------------------------------------\r\n"
                     "//\r\n"));
    const ConversionOptions& s = options;
    EXPECT_EQ(s.EndOfStatement, ";");
    EXPECT_EQ(s.GotoLabel, "L");
    EXPECT_EQ(s.IndentString, "    ");
    EXPECT_EQ(s.IndentLength, 1);
    EXPECT_EQ(s.AutoDecIndex, 0);
    EXPECT_EQ(s.MaxLineLength, 100);
    EXPECT_EQ(s.FileHeader, Lines({"/*", " * Converted from FORTRAN.", "*/"}));
    EXPECT_EQ(s.ProgramHeader,
              Lines({"// -------------------------------------------------", "//"}));
}

// The mode switches are integers: any non-zero value turns one on, and each key sets its own
// field alone (TypedUnits does not set the modes it implies; the conversion derives them).
TEST_F(InfoFileTest, ModeSwitches) {
    // The number is stored as it is, so 2 stays 2 and is not reduced to 1. A word such as yes
    // counts as 0, and a key in lower case is not recognised.
    const struct {
        const char* line;
        int structured;
        int cxxForms;
        int typed;
    } cases[] = {
        {"StructuredBlocks = 1", 1, 0, 0}, {"CxxForms = 1", 0, 1, 0},
        {"TypedUnits = 1", 0, 0, 1},       {"TypedUnits = 2", 0, 0, 2},
        {"TypedUnits = 0", 0, 0, 0},       {"TypedUnits = yes", 0, 0, 0},
        {"typedunits = 1", 0, 0, 0},
    };
    for (const auto& c : cases) {
        options = ConversionOptions();
        // The key in lower case causes a message; the capture takes it up so that it does not
        // appear among the test results.
        ErrorCapture messages;
        ASSERT_TRUE(read(std::string(c.line) + '\n')) << c.line;
        EXPECT_EQ(options.StructuredBlocks, c.structured) << c.line;
        EXPECT_EQ(options.CxxForms, c.cxxForms) << c.line;
        EXPECT_EQ(options.TypedUnits, c.typed) << c.line;
    }
}

TEST_F(InfoFileTest, HeaderBlocks) {
    ASSERT_TRUE(read(
        "FileHeader = END\n// a\nEND\nFileHeader = END\n\n#\n  END\nEND\nGotoLabel = \"x\"\n"));
    // The second block is added to the first and does not replace it. Inside a block an empty line
    // and a "#" line are content, and "  END" does not end it because the blanks count.
    EXPECT_EQ(options.FileHeader, Lines({"// a", "END", "", "#", "  END", "END"}));
    EXPECT_EQ(options.GotoLabel, "x");

    options = ConversionOptions();
    ASSERT_TRUE(read("ProgramHeader = #end\n// one\n#include <x.h>\n#end\nIndentLength = 5\n"));
    // With a terminator that begins with "#" the result differs: neither the #include line nor the
    // terminator itself is kept. The setting after the block still applies, so the block did end.
    EXPECT_EQ(options.ProgramHeader, Lines({"// one"}));
    EXPECT_EQ(options.IndentLength, 5);

    options = ConversionOptions();
    ASSERT_TRUE(read("FileHeader = STOP\n// one\nIndentLength = 5\n"));
    // Without its terminator a block takes the rest of the file, so the IndentLength line becomes
    // header text and the setting keeps its default of 2.
    EXPECT_EQ(options.FileHeader, Lines({"// one", "IndentLength = 5"}));
    EXPECT_EQ(options.IndentLength, 2);

    // An empty terminator ends the block at once.
    options = ConversionOptions();
    ASSERT_TRUE(read("FileHeader = = \nIndentLength = 5\n"));
    EXPECT_TRUE(options.FileHeader.empty());
    EXPECT_EQ(options.IndentLength, 5);
}

TEST_F(InfoFileTest, BytesAreReadExactly) {
    ASSERT_TRUE(read("GotoLabel = \"\xe9\xc3\xa9\x85\"\nFileHeader = x\n\xff\r\rx\n"));
    EXPECT_EQ(options.GotoLabel, "\xe9\xc3\xa9\x85");
    // A CR within a line is no line end. If it were one, the last x would stand alone, match the
    // terminator and close the block.
    EXPECT_EQ(options.FileHeader, Lines({"\xff\r\rx"}));
}

// An unterminated header block is named; the settings before it still apply.
TEST_F(InfoFileTest, UnterminatedHeaderBlockIsNamed) {
    ErrorCapture messages;
    ASSERT_TRUE(read("GotoLabel = \"L\"\nFileHeader = STOP\n// one\nIndentLength = 5\n"));
    EXPECT_EQ(messages.lines(), Lines({"Info file: no terminator line \"STOP\" for FileHeader"}));
    EXPECT_EQ(options.GotoLabel, "L");
    EXPECT_EQ(options.FileHeader, Lines({"// one", "IndentLength = 5"}));
    EXPECT_EQ(options.IndentLength, 2);

    options = ConversionOptions();
    // The second capture collects only what is written from here on, so the message about STOP is
    // not in its lines.
    ErrorCapture more;
    // The last line is just the start of the terminator and has no line feed. It must not pass for
    // the terminator, and as a "#" line it does not enter the header either.
    ASSERT_TRUE(read("ProgramHeader = #end\n// a\n#en"));
    EXPECT_EQ(more.lines(), Lines({"Info file: no terminator line \"#end\" for ProgramHeader"}));
    EXPECT_EQ(options.ProgramHeader, Lines({"// a"}));

    // Terminated blocks and the empty terminator give no message.
    options = ConversionOptions();
    ErrorCapture none;
    ASSERT_TRUE(read("FileHeader = END\nEND\nProgramHeader = = \n"));
    EXPECT_EQ(none.lines(), Lines());
}

// An existing settings file that cannot be read is named with the reason.
TEST_F(InfoFileTest, UnreadableSettingsFileIsNamed) {
    const std::string folder = dir.file("folder.info");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    {
        ErrorCapture messages;
        EXPECT_FALSE(readInfoFile(folder, options));
        EXPECT_EQ(messages.lines(),
                  Lines({"Info file: cannot read " + folder + ": Is a directory"}));
    }
    {
        ErrorCapture messages;
        // A missing settings file also gives false, but without a message, since working without
        // one is normal. A message is kept for a file that exists and cannot be used.
        EXPECT_FALSE(readInfoFile(dir.file("absent.info"), options));
        EXPECT_EQ(messages.lines(), Lines());
    }
    // Too large: nothing of it applies, and the reason is named.
    const std::string big = dir.file("big.info");
    // The file has 16 + 2000 bytes, and the setting lies well within the first 1024. If the part
    // below the limit were applied, GotoLabel would be "L" and not "cont".
    ASSERT_TRUE(writeRawBytes(big, "GotoLabel = \"L\"\n" + std::string(2000, '#')));
    {
        ErrorCapture messages;
        EXPECT_FALSE(readInfoFile(big, options, 1024));
        EXPECT_EQ(messages.lines(),
                  Lines({"Info file: cannot read " + big + ": input larger than 1 KiB"}));
        EXPECT_EQ(options.GotoLabel, "cont");
    }
    // A device or a FIFO is no settings file and is not read at all (a device was read up to
    // the limit before settings files had to be plain files; a FIFO without a writer hung).
    std::string reason;
    EXPECT_FALSE(readInfoFile("/dev/zero", options, 4096, &reason));
    EXPECT_EQ(reason, "not a regular file");
    const std::string fifo = dir.file("fifo.info");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. The kind
    // of file has to be found out without such a wait.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(readInfoFile(fifo, options, 4096, &reason));
    EXPECT_EQ(reason, "not a regular file");
    // The reason for the caller, without a debug line.
    {
        ErrorCapture messages;
        // A caller who passes a string gets the bare reason, without the path and the "Info file"
        // prefix, and is left to report it.
        EXPECT_FALSE(readInfoFile(folder, options, 1024, &reason));
        EXPECT_EQ(reason, "Is a directory");
        EXPECT_EQ(messages.lines(), Lines());
    }
}

// Permission denied, for a user whom permissions bind (f77cxx as "nobody" when run as root).
TEST_F(InfoFileTest, SettingsFileWithoutPermissionIsNamed) {
    // The name is fixed because the program run below looks for convert.info in its working
    // directory.
    const std::string info = dir.file("convert.info");
    ASSERT_TRUE(writeRawBytes(info, "GotoLabel = \"L\"\n"));
    ASSERT_EQ(::chmod(info.c_str(), 0), 0);
    // For an ordinary user the function can be called directly, as the mode 0 already binds this
    // process. Root could read the file anyway and needs the child process below.
    if (::geteuid() != 0) {
        ErrorCapture messages;
        EXPECT_FALSE(readInfoFile(info, options));
        EXPECT_EQ(messages.lines(),
                  Lines({"Info file: cannot read " + info + ": Permission denied"}));
        return;
    }
    if (findInPath("setpriv").empty())
        GTEST_SKIP() << "needs setpriv to run as another user";
    // The child has to enter this folder and also create x.cpp in it.
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    ASSERT_TRUE(writeRawBytes(dir.file("x.f"), "      X = 1\n"));
    ASSERT_EQ(::chmod(dir.file("x.f").c_str(), 0777), 0);
    Lines errors;
    {
        // The child writes to the captured standard error, in the folder as its working directory.
        const WorkingDirectory working(dir.path());
        ASSERT_TRUE(working.changed());
        ErrorCapture capture;
        ChildProcess process(
            "setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", F77CXX_PROGRAM, "x.f"});
        ASSERT_TRUE(process.started());
        ASSERT_TRUE(process.waitForEnd());
        // The lines are copied out because the capture ends with this block. It goes before the
        // working directory is changed back, in the reverse order of declaration.
        errors = capture.lines();
    }
    // This has to be an ASSERT: with an empty list the access to the first element would be
    // undefined.
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors[0], "Info file: cannot read convert.info: Permission denied");
    // Unreadable settings do not stop the program: the input is still converted, here with the
    // default ";" at the end of the statement.
    EXPECT_EQ(readRawBytes(dir.file("x.cpp")), "X = 1;\n");
}

TEST_F(InfoFileTest, EmptyAndMissingFiles) {
    // An empty file is a valid one that sets nothing, so reading it succeeds and the defaults
    // stay. A missing file and a folder both give false.
    EXPECT_TRUE(read(std::string()));
    EXPECT_EQ(options.MaxLineLength, 85);
    EXPECT_FALSE(readInfoFile(dir.file("none.info"), options));
    EXPECT_FALSE(readInfoFile(dir.path(), options));
}

} // namespace
