// SPDX-License-Identifier: MIT
// The settings file: setting lines, value forms, header blocks and the messages.
#include "io/infoFile.h"
#include "messageCapture.h"
#include "testSupport.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

class InfoFileTest : public ::testing::Test {
  protected:
    bool read(const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("convert.info"));
        if (!writeBytes(path, content))
            return false;
        return readInfoFile(path, options);
    }
    ConversionOptions options;
    QTemporaryDir dir;
};

TEST(StripQuotes, DropsFirstAndLastWhateverTheyAre) {
    EXPECT_EQ(stripQuotes("\"ab\""), "ab");
    EXPECT_EQ(stripQuotes("xaby"), "ab");
    EXPECT_EQ(stripQuotes("\"\""), "");
    EXPECT_EQ(stripQuotes(";"), "");
    EXPECT_EQ(stripQuotes(""), "");
    EXPECT_EQ(stripQuotes(std::string("\0\xe9\0", 3)), "\xe9");
}

TEST_F(InfoFileTest, SingleSettingLines) {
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
        MessageCapture messages;
        ASSERT_TRUE(read(QByteArray(c.line) + '\n')) << c.line;
        EXPECT_EQ(options.EndOfStatement, QString::fromLatin1(c.endOfStatement)) << c.line;
        EXPECT_EQ(options.GotoLabel, QString::fromLatin1(c.gotoLabel)) << c.line;
        EXPECT_EQ(options.IndentString, QString::fromLatin1(c.indentString)) << c.line;
        EXPECT_EQ(options.IndentLength, c.indentLength) << c.line;
        EXPECT_EQ(options.MaxLineLength, c.maxLineLength) << c.line;
        EXPECT_EQ(messages.lines(),
                  c.message ? QStringList({QString::fromLatin1(c.message)}) : QStringList())
            << c.line;
    }
}

TEST_F(InfoFileTest, TheExampleFile) {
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
    EXPECT_EQ(s.EndOfStatement, QStringLiteral(";"));
    EXPECT_EQ(s.GotoLabel, QStringLiteral("L"));
    EXPECT_EQ(s.IndentString, QStringLiteral("    "));
    EXPECT_EQ(s.IndentLength, 1);
    EXPECT_EQ(s.AutoDecIndex, 0);
    EXPECT_EQ(s.MaxLineLength, 100);
    EXPECT_EQ(s.FileHeader, QStringList({"/*", " * Converted from FORTRAN.", "*/"}));
    EXPECT_EQ(s.ProgramHeader,
              QStringList({"// -------------------------------------------------", "//"}));
}

TEST_F(InfoFileTest, HeaderBlocks) {
    ASSERT_TRUE(read(
        "FileHeader = END\n// a\nEND\nFileHeader = END\n\n#\n  END\nEND\nGotoLabel = \"x\"\n"));
    EXPECT_EQ(options.FileHeader, QStringList({"// a", "END", "", "#", "  END", "END"}));
    EXPECT_EQ(options.GotoLabel, QStringLiteral("x"));

    options = ConversionOptions();
    ASSERT_TRUE(read("ProgramHeader = #end\n// one\n#include <x.h>\n#end\nIndentLength = 5\n"));
    EXPECT_EQ(options.ProgramHeader, QStringList({"// one"}));
    EXPECT_EQ(options.IndentLength, 5);

    options = ConversionOptions();
    ASSERT_TRUE(read("FileHeader = STOP\n// one\nIndentLength = 5\n"));
    EXPECT_EQ(options.FileHeader, QStringList({"// one", "IndentLength = 5"}));
    EXPECT_EQ(options.IndentLength, 2);

    // An empty terminator ends the block at once.
    options = ConversionOptions();
    ASSERT_TRUE(read("FileHeader = = \nIndentLength = 5\n"));
    EXPECT_TRUE(options.FileHeader.empty());
    EXPECT_EQ(options.IndentLength, 5);
}

TEST_F(InfoFileTest, BytesAreReadExactly) {
    ASSERT_TRUE(read("GotoLabel = \"\xe9\xc3\xa9\x85\"\nFileHeader = x\n\xff\r\rx\n"));
    EXPECT_EQ(options.GotoLabel, QString::fromLatin1("\xe9\xc3\xa9\x85"));
    EXPECT_EQ(options.FileHeader, QStringList({QString::fromLatin1("\xff\r\rx")}));
}

// Point 10: an unterminated header block is named; the settings before it still apply.
TEST_F(InfoFileTest, UnterminatedHeaderBlockIsNamed) {
    MessageCapture messages;
    ASSERT_TRUE(read("GotoLabel = \"L\"\nFileHeader = STOP\n// one\nIndentLength = 5\n"));
    EXPECT_EQ(messages.lines(),
              QStringList({"Info file: no terminator line \"STOP\" for FileHeader"}));
    EXPECT_EQ(options.GotoLabel, QStringLiteral("L"));
    EXPECT_EQ(options.FileHeader, QStringList({"// one", "IndentLength = 5"}));
    EXPECT_EQ(options.IndentLength, 2);

    options = ConversionOptions();
    MessageCapture more;
    ASSERT_TRUE(read("ProgramHeader = #end\n// a\n#en"));
    EXPECT_EQ(more.lines(),
              QStringList({"Info file: no terminator line \"#end\" for ProgramHeader"}));
    EXPECT_EQ(options.ProgramHeader, QStringList({"// a"}));

    // Terminated blocks and the empty terminator give no message.
    options = ConversionOptions();
    MessageCapture none;
    ASSERT_TRUE(read("FileHeader = END\nEND\nProgramHeader = = \n"));
    EXPECT_EQ(none.lines(), QStringList());
}

// Point 10: an existing settings file that cannot be read is named with the reason.
TEST_F(InfoFileTest, UnreadableSettingsFileIsNamed) {
    const QString folder = dir.filePath(QStringLiteral("folder.info"));
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        MessageCapture messages;
        EXPECT_FALSE(readInfoFile(folder, options));
        EXPECT_EQ(messages.lines(), QStringList({QStringLiteral("Info file: cannot read ") +
                                                 folder + QStringLiteral(": Is a directory")}));
    }
    {
        MessageCapture messages;
        EXPECT_FALSE(readInfoFile(dir.filePath(QStringLiteral("absent.info")), options));
        EXPECT_EQ(messages.lines(), QStringList());
    }
    // Too large: nothing of it applies, and the reason is named.
    const QString big = dir.filePath(QStringLiteral("big.info"));
    ASSERT_TRUE(writeBytes(big, "GotoLabel = \"L\"\n" + QByteArray(2000, '#')));
    {
        MessageCapture messages;
        EXPECT_FALSE(readInfoFile(QFile::encodeName(big).toStdString(), options, 1024));
        EXPECT_EQ(messages.lines(), QStringList({QStringLiteral("Info file: cannot read ") + big +
                                                 QStringLiteral(": input larger than 1 KiB")}));
        EXPECT_EQ(options.GotoLabel, QStringLiteral("cont"));
    }
    // An endless file: what was read up to the limit still applies.
    std::string reason;
    EXPECT_FALSE(readInfoFile("/dev/zero", options, 4096, &reason));
    EXPECT_EQ(reason, "input larger than 4 KiB");
    // The reason for the caller, without a debug line.
    {
        MessageCapture messages;
        EXPECT_FALSE(readInfoFile(QFile::encodeName(folder).toStdString(), options, 1024, &reason));
        EXPECT_EQ(reason, "Is a directory");
        EXPECT_EQ(messages.lines(), QStringList());
    }
}

// Permission denied, for a user whom permissions bind (f77cxx as "nobody" when run as root).
TEST_F(InfoFileTest, SettingsFileWithoutPermissionIsNamed) {
    const QString info = dir.filePath(QStringLiteral("convert.info"));
    ASSERT_TRUE(writeBytes(info, "GotoLabel = \"L\"\n"));
    ASSERT_TRUE(QFile::setPermissions(info, QFileDevice::Permissions()));
    if (::geteuid() != 0) {
        MessageCapture messages;
        EXPECT_FALSE(readInfoFile(info, options));
        EXPECT_EQ(messages.lines(), QStringList({QStringLiteral("Info file: cannot read ") + info +
                                                 QStringLiteral(": Permission denied")}));
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs setpriv to run as another user";
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("x.f")), "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(QStringLiteral("x.f")),
                                      QFileDevice::Permissions(0x7777)));
    QProcess process;
    process.setWorkingDirectory(dir.path());
    process.start(QStringLiteral("setpriv"),
                  {"--reuid=65534", "--regid=65534", "--clear-groups", F77CXX_PROGRAM, "x.f"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_TRUE(QString::fromLocal8Bit(process.readAllStandardError())
                    .startsWith(QStringLiteral(
                        "Info file: cannot read convert.info: Permission denied\n")));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("x.cpp"))), QByteArray("X = 1;\n"));
}

TEST_F(InfoFileTest, EmptyAndMissingFiles) {
    EXPECT_TRUE(read(QByteArray()));
    EXPECT_EQ(options.MaxLineLength, 85);
    EXPECT_FALSE(readInfoFile(dir.filePath(QStringLiteral("none.info")), options));
    EXPECT_FALSE(readInfoFile(dir.path(), options));
}

} // namespace
