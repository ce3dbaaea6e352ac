// SPDX-License-Identifier: MIT
// File level: output naming, reading and writing bytes exactly, and every way a file can fail
// without harming the input or an earlier output.
#include "emit/conversionPass.h"
#include "io/fileIo.h"
#include "io/outputFileName.h"
#include "io/replacingFile.h"
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(OutputFileName, Table) {
    // Only the last part of the path is searched for a dot, so the one in "my.dir/prog" stays.
    // Whatever follows the last dot is replaced without a look at what it is, ".hidden" leaves an
    // empty name before ".cpp", and a name without a directory gets "./".
    const struct {
        const char* input;
        const char* output;
    } cases[] = {
        {"src/a.b.f", "src/a.b.cpp"},
        {"x.f", "./x.cpp"},
        {"C:/work/PROG.F", "C:/work/PROG.cpp"},
        {"my.dir/prog", "my.dir/prog.cpp"},
        {"/home/u/lib/util.h", "/home/u/lib/util.cpp"},
        {"/x.f", "/x.cpp"},
        {"a/./b.f", "a/./b.cpp"},
        {"dir/", "dir/.cpp"},
        {".hidden", "./.cpp"},
        {"a%s b.f", "./a%s b.cpp"},
        {"", "./.cpp"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outputFileName(QString::fromLatin1(c.input)), QString::fromLatin1(c.output))
            << c.input;
}

// GoogleTest builds a new fixture for each test, so each has a directory and options of its own,
// and QTemporaryDir removes the directory at the end.
class FileTest : public ::testing::Test {
  protected:
    // The name is read as Latin-1, so the two bytes of "\xc3\xa9" become two characters and not
    // one accented letter.
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    ConversionOptions options;
    QTemporaryDir dir;
};

TEST_F(FileTest, EmptyInputGivesOnlyTheFileHeader) {
    // Each entry of the header is a line, so the empty second entry accounts for the second line
    // feed in the output.
    options.FileHeader = {"// generated", ""};
    ASSERT_TRUE(writeBytes(path("e.f"), QByteArray()));
    EXPECT_TRUE(convertFile(path("e.f"), options));
    EXPECT_EQ(readBytes(path("e.cpp")), QByteArray("// generated\n\n"));
}

TEST_F(FileTest, EveryByteButLineFeedPassesThroughUnchanged) {
    QByteArray comment("C ");
    // Byte 13 lands in the middle of the comment with byte 14 after it, so it is no part of a line
    // end and has to survive; byte 0 must not end the text either.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte != '\n')
            comment.append(char(byte));
    }
    // CR LF ends the first line; the last line has no line end at all.
    ASSERT_TRUE(writeBytes(path("b.f"), comment + "\r\n      X = '\xe9\xc3\xa9'"));
    ASSERT_TRUE(convertFile(path("b.f"), options));
    // Tabs are the one exception: the fixed-form reader expands them to six blanks.
    EXPECT_EQ(readBytes(path("b.cpp")), QByteArray("/*\n**") +
                                            comment.mid(2).replace("\t", "      ") +
                                            "\n*/\nX = \"\xe9\xc3\xa9\";\n");
}

TEST_F(FileTest, ExistingOutputIsReplacedWithTheInputsPermissionsKept) {
    ASSERT_TRUE(writeBytes(path("p.f"), "      X = 1\n"));
    // The longer old text would leave a tail behind if the file were overwritten without being cut
    // to the new length.
    ASSERT_TRUE(writeBytes(path("p.cpp"), "old content that is longer than the new one\n"));
    ASSERT_TRUE(QFile::setPermissions(path("p.cpp"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(convertFile(path("p.f"), options));
    EXPECT_EQ(readBytes(path("p.cpp")), QByteArray("X = 1;\n"));
    // The permissions compared are those the earlier output had: read for the group, none for
    // others. A file created afresh under the common umask of 022 would be readable by others too.
    EXPECT_EQ(QFile::permissions(path("p.cpp")) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::ReadGroup);
}

TEST_F(FileTest, MissingInputDirectoryInputAndOddNamesFail) {
    EXPECT_FALSE(convertFile(path("missing.f"), options));
    EXPECT_FALSE(QFile::exists(path("missing.cpp")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d.f")));
    EXPECT_FALSE(convertFile(path("d.f"), options));
    EXPECT_FALSE(QFile::exists(path("d.cpp")));
    // A name with "%s" and "%n" must pass as plain text; used as a format string it would read or
    // write memory that is not its own.
    ASSERT_TRUE(writeBytes(path("%s %n \xc3\xa9.f"), "      X = 1\n"));
    EXPECT_TRUE(convertFile(path("%s %n \xc3\xa9.f"), options));
    EXPECT_EQ(readBytes(path("%s %n \xc3\xa9.cpp")), QByteArray("X = 1;\n"));
}

TEST_F(FileTest, OutputThatWouldReplaceTheInputIsRefused) {
    const QByteArray source("      X = 1\n");
    // The output name of x.cpp is x.cpp itself, the plainest way for input and output to be one
    // file.
    ASSERT_TRUE(writeBytes(path("x.cpp"), source));
    EXPECT_FALSE(convertFile(path("x.cpp"), options));
    EXPECT_EQ(readBytes(path("x.cpp")), source);

    ASSERT_TRUE(writeBytes(path("real.cpp"), source));
    // Here the names differ, but real.f is a symbolic link to the very file that would be
    // replaced, so comparing names is not enough.
    ASSERT_TRUE(QFile::link(path("real.cpp"), path("real.f")));
    EXPECT_FALSE(convertFile(path("real.f"), options));
    EXPECT_EQ(readBytes(path("real.cpp")), source);

    ASSERT_TRUE(writeBytes(path("hard.cpp"), source));
    // QFile::link makes symbolic links on Unix, so the hard link needs the system call. Neither
    // name is a link to the other; only the identity of the file tells that they are the same.
    ASSERT_EQ(::link(QFile::encodeName(path("hard.cpp")).constData(),
                     QFile::encodeName(path("hard.f")).constData()),
              0);
    EXPECT_FALSE(convertFile(path("hard.f"), options));
    EXPECT_EQ(readBytes(path("hard.cpp")), source);
}

TEST_F(FileTest, OutputThatCannotBeWrittenFailsAndLeavesNothingBehind) {
    ASSERT_TRUE(writeBytes(path("o.f"), "      X = 1\n"));
    // A directory holds the output name, so a finished output cannot take its place. It does not
    // appear in the list of files below, where anything besides o.f would be a leftover of the
    // write.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("o.cpp")));
    EXPECT_FALSE(convertFile(path("o.f"), options));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"o.f"}));
}

TEST_F(FileTest, PermissionFaults) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind root";
    ASSERT_TRUE(writeBytes(path("r.f"), "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(path("r.f"), QFileDevice::Permissions()));
    EXPECT_FALSE(convertFile(path("r.f"), options));
    EXPECT_FALSE(QFile::exists(path("r.cpp")));

    ASSERT_TRUE(writeBytes(path("w.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(path("w.cpp"), "earlier\n"));
    // Renaming a new file over w.cpp needs write permission on the directory and not on w.cpp, so
    // the conversion has to respect the read-only output by itself.
    ASSERT_TRUE(QFile::setPermissions(path("w.cpp"), QFile::ReadOwner));
    EXPECT_FALSE(convertFile(path("w.f"), options));
    EXPECT_EQ(readBytes(path("w.cpp")), QByteArray("earlier\n"));

    QTemporaryDir locked;
    const QString input = locked.filePath(QStringLiteral("l.f"));
    ASSERT_TRUE(writeBytes(input, "      X = 1\n"));
    // The directory may be entered and read but not changed, so the input opens and the failure
    // comes from creating the output.
    ASSERT_TRUE(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(convertFile(input, options));
    // The write permission has to come back, or QTemporaryDir could not delete l.f and the
    // directory.
    QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(QFile::exists(locked.filePath(QStringLiteral("l.cpp"))));
}

// A small tmpfs fills up during the write: the conversion fails, the earlier output survives
// and no temporary file is left.
TEST_F(FileTest, FullDiskFailsTheFileAndKeepsTheEarlierOutput) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString mountPoint = path("disk");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    QProcess mount;
    mount.start(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint});
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    // The destructor unmounts even when a failed ASSERT leaves the test early, and it runs before
    // the fixture removes its directory, which could not be deleted while mounted.
    struct Unmount {
        QString point;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {point}); }
    } unmount{mountPoint};

    const QString input = path("big.f");
    // The 20,000 lines become "F( A, B, C, D, E );" with a line feed, 20 bytes each. That is
    // 400,000 bytes of output for a disk of 262,144, so the write fails even with no filler.
    QByteArray source;
    for (int i = 0; i < 20000; ++i)
        source += "      CALL F(A, B, C, D, E)\n";
    ASSERT_TRUE(writeBytes(input, source));
    const QString inDisk = mountPoint + QStringLiteral("/big.f");
    // The link keeps the 560,000 bytes of the input off the small disk, while the output is named
    // after the link and therefore lands on it.
    ASSERT_TRUE(QFile::link(input, inDisk));
    ASSERT_TRUE(writeBytes(mountPoint + QStringLiteral("/big.cpp"), "earlier\n"));
    // Several fill levels put the failure at different points of the write.
    for (int filler : {0, 64, 200, 250}) {
        const QString fill = mountPoint + QStringLiteral("/fill");
        // The filler of the round before goes first, so that its space is free for the next size.
        QFile::remove(fill);
        if (filler > 0)
            writeBytes(fill, QByteArray(filler * 1024, 'x'));
        EXPECT_FALSE(convertFile(inDisk, options)) << filler;
        EXPECT_EQ(readBytes(mountPoint + QStringLiteral("/big.cpp")), QByteArray("earlier\n"));
        // Hidden files are listed because a temporary name can begin with a period.
        QStringList left = QDir(mountPoint).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.removeAll(QStringLiteral("fill"));
        EXPECT_EQ(left, QStringList({"big.cpp", "big.f"})) << filler;
    }
    EXPECT_EQ(readBytes(input), source);
}

// The same faults for a user whom permissions bind, run as "nobody" when the tests run as root.
TEST_F(FileTest, PermissionFaultsForAnOrdinaryUser) {
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run as another user";
    // One hexadecimal digit each stands for owner, user, group and others, and 7 means read, write
    // and execute.
    const QFileDevice::Permissions all = QFileDevice::Permissions(0x7777);
    // QTemporaryDir makes a directory for its owner alone, so the other user could not even reach
    // the files inside until it is opened.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), all));
    const QString open = path("open");
    const QString locked = path("locked");
    ASSERT_TRUE(QDir().mkpath(open) && QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(open, all));
    ASSERT_TRUE(writeBytes(open + QStringLiteral("/r.f"), "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(open + QStringLiteral("/r.f"), QFileDevice::Permissions()));
    ASSERT_TRUE(writeBytes(open + QStringLiteral("/w.f"), "      X = 1\n"));
    ASSERT_TRUE(writeBytes(open + QStringLiteral("/w.cpp"), "earlier\n"));
    ASSERT_TRUE(QFile::setPermissions(open + QStringLiteral("/w.f"), all));
    // Others may read w.cpp but not write it, though the directory around it lets them replace
    // files.
    ASSERT_TRUE(QFile::setPermissions(open + QStringLiteral("/w.cpp"),
                                      QFile::ReadOwner | QFile::ReadOther));
    ASSERT_TRUE(writeBytes(locked + QStringLiteral("/l.f"), "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(locked + QStringLiteral("/l.f"), all));
    // Others can enter this directory and read l.f but cannot create l.cpp or a temporary file in
    // it.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOther | QFile::ExeOther |
                                                  QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::WriteOwner));
    // Root passes every permission check, so calling convertFile in this process would prove
    // nothing. The program runs under another user and group, without root's further groups, and
    // its error output is what the checks read.
    const auto runAsNobody = [](const QString& input) {
        QProcess process;
        process.start(QStringLiteral("setpriv"),
                      {"--reuid=65534", "--regid=65534", "--clear-groups", F77CXX_PROGRAM, input});
        process.waitForFinished(30000);
        return QString::fromLocal8Bit(process.readAllStandardError());
    };
    EXPECT_TRUE(runAsNobody(open + QStringLiteral("/r.f"))
                    .contains(QStringLiteral("File IO error during ")));
    EXPECT_FALSE(QFile::exists(open + QStringLiteral("/r.cpp")));
    EXPECT_TRUE(runAsNobody(open + QStringLiteral("/w.f"))
                    .contains(QStringLiteral("File IO error during ")));
    EXPECT_EQ(readBytes(open + QStringLiteral("/w.cpp")), QByteArray("earlier\n"));
    EXPECT_TRUE(runAsNobody(locked + QStringLiteral("/l.f"))
                    .contains(QStringLiteral("File IO error during ")));
    // The listing includes hidden files, so l.f alone also means that no temporary file was left.
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"l.f"}));
    EXPECT_EQ(QDir(open).entryList(QDir::Files | QDir::Hidden),
              QStringList({"r.f", "w.cpp", "w.f"}));
}

TEST_F(FileTest, BadInputsConvertOrFailCleanly) {
    QByteArray allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes.append(char(byte));
    // Bytes in this order make no meaningful source; the only demand is that the conversion ends
    // with success.
    ASSERT_TRUE(writeBytes(path("binary.f"), allBytes.repeated(64)));
    EXPECT_TRUE(convertFile(path("binary.f"), options));

    ASSERT_TRUE(writeBytes(path("crs.f"), QByteArray(100000, '\r')));
    EXPECT_TRUE(convertFile(path("crs.f"), options));
    // A CR is white space: the line is an empty continuation line and gives nothing.
    EXPECT_EQ(readBytes(path("crs.cpp")), QByteArray());

    // One line of 1 MB without a break character is cut into pieces of 81 characters.
    QByteArray longLine("      X = ");
    longLine += QByteArray(1 << 20, 'A');
    ASSERT_TRUE(writeBytes(path("long.f"), longLine));
    ASSERT_TRUE(convertFile(path("long.f"), options));
    const QByteArray longOutput = readBytes(path("long.cpp"));
    // The cuts add line feeds and blanks but no letters, so the count of A shows that nothing was
    // lost.
    EXPECT_EQ(longOutput.count('A'), 1 << 20);
    EXPECT_EQ(longOutput.left(81), QByteArray("X = ") + QByteArray(77, 'A'));

    // A statement of 10,000 continuation lines is one statement.
    QByteArray continued("      X = 1\n");
    for (int i = 0; i < 10000; ++i)
        continued += "     & + 1\n";
    ASSERT_TRUE(writeBytes(path("cont.f"), continued));
    ASSERT_TRUE(convertFile(path("cont.f"), options));
    const QByteArray contOutput = readBytes(path("cont.cpp"));
    // The joined statement has about 40,000 characters and is cut into many lines. Each
    // continuation must still bring its "+", and the single ";" shows that the cuts do not end the
    // statement.
    EXPECT_EQ(contOutput.count('+'), 10000);
    EXPECT_EQ(contOutput.count(';'), 1);
    EXPECT_TRUE(contOutput.endsWith("+ 1;\n"));
}

TEST_F(FileTest, AHundredMegabyteFileConverts) {
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block +=
            "C     COMMENT LINE\n      DO 10 I = 1, N\n      X(I) = Y(I) .AND. Z\n   10 CONTINUE\n";
    // The four lines have 81 bytes, so a block has 81,000. 104,857,600 divided by that is 1294,
    // and one more copy brings the file to 104,895,000 bytes, just over 100 MiB.
    const int copies = int((100 << 20) / block.size()) + 1;
    {
        // The inner scope closes the file before the conversion, since bytes still in QFile's
        // buffer would be missing from the input.
        QFile file(path("big.f"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < copies; ++i)
            ASSERT_EQ(file.write(block), block.size());
    }
    ASSERT_TRUE(convertFile(path("big.f"), options));
    QFile output(path("big.cpp"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_GT(output.size(), qint64(100) << 20);
    // Reading only the start avoids holding the whole output in memory. The loop from 1 to N
    // becomes one from 0 to below N, which runs as many times.
    EXPECT_EQ(output.read(63),
              QByteArray("/*\n**    COMMENT LINE\n*/\nfor ( I = 0; I < N; I++ )\n{\n  X( I ) ="));
}

// Reads through system calls so that the name stays plain bytes. A file that cannot be opened
// gives "<missing>", which tells it apart from an empty one, and a symbolic link is followed to
// its target.
std::string rawRead(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY);
    if (descriptor < 0)
        return "<missing>";
    std::string bytes;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(got));
    ::close(descriptor);
    return bytes;
}

// Adds names as raw bytes and a full listing to the fixture, for checks that nothing was touched
// or left over.
class FileSafetyTest : public FileTest {
  protected:
    std::string raw(const std::string& name) const {
        // Only the directory goes through Qt's encoding. The name is appended as it is, because
        // bytes that are not UTF-8 would not survive a QString.
        return QFile::encodeName(dir.path()).toStdString() + '/' + name;
    }
    QStringList everything() const {
        // The System filter is needed for a symbolic link whose target does not exist, which Qt
        // otherwise leaves out; Hidden brings in temporary names that begin with a period.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
    }
};

// Every failure carries the system's reason.
TEST_F(FileSafetyTest, FailuresSayWhy) {
    std::string reason;
    EXPECT_FALSE(convertFile(raw("missing.f"), options, &reason));
    // The part before the colon names the step that failed and the rest is the system's message,
    // compared word for word. One string serves all the calls, so each failure must replace the
    // text of the one before.
    EXPECT_EQ(reason, "cannot read: No such file or directory");
    ASSERT_EQ(::mkdir(raw("d.f").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(raw("d.f"), options, &reason));
    EXPECT_EQ(reason, "cannot read: Is a directory");
    ASSERT_TRUE(writeRawBytes(raw("o.f"), "      X = 1\n"));
    ASSERT_EQ(::mkdir(raw("o.cpp").c_str(), 0755), 0);
    EXPECT_FALSE(convertFile(raw("o.f"), options, &reason));
    EXPECT_EQ(reason, "cannot write: Is a directory");
    ASSERT_TRUE(writeRawBytes(raw("x.cpp"), "      X = 1\n"));
    EXPECT_FALSE(convertFile(raw("x.cpp"), options, &reason));
    EXPECT_EQ(reason, "output would replace the input");
    // The folder is missing for the output too, but the input is read first, so its error is the
    // one reported.
    EXPECT_FALSE(convertFile(raw("nofolder/x.f"), options, &reason));
    EXPECT_EQ(reason, "cannot read: No such file or directory");
}

// Point 3: names that are not UTF-8, and names with control bytes.
TEST_F(FileSafetyTest, NamesAreBytes) {
    // The byte e9 would open a sequence of three bytes that never comes, the second name holds an
    // escape, a line feed and a delete, and ff and fe occur nowhere in UTF-8.
    for (const std::string& name :
         {std::string("lat\xe9"), std::string("c\x1b[1m\n\x7f"), std::string("\xff\xfe")}) {
        ASSERT_TRUE(writeRawBytes(raw(name + ".f"), "      X = 1\n"));
        std::string reason;
        EXPECT_TRUE(convertFile(raw(name + ".f"), options, &reason)) << reason;
        EXPECT_EQ(rawRead(raw(name + ".cpp")), "X = 1;\n");
    }
}

TEST(PrintableName, EscapesWhatIsNotPrintable) {
    EXPECT_EQ(printableName("plain/name.f"), "plain/name.f");
    EXPECT_EQ(printableName("caf\xc3\xa9.f"), "caf\xc3\xa9.f"); // valid UTF-8 stays
    EXPECT_EQ(printableName("lat\xe9.f"), "lat\\xe9.f");
    // Only the control bytes are replaced. The "[31m" stays as text, but without the escape byte
    // before it a terminal no longer takes it for a colour change.
    EXPECT_EQ(printableName("\x1b[31m\nx\x7f"), "\\x1b[31m\\x0ax\\x7f");
    EXPECT_EQ(printableName("\xc2\x9b"), "\\xc2\\x9b");          // a C1 control
    EXPECT_EQ(printableName("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate
    // The length is given because a string made from the literal alone would end at the zero byte.
    EXPECT_EQ(printableName(std::string("a\0b", 3)), "a\\x00b");
    EXPECT_EQ(printableName("50% %s"), "50% %s");
}

// Point 4: an input larger than the limit fails after reading at most the limit.
TEST_F(FileSafetyTest, InputsAreReadUpToTheLimit) {
    std::string reason;
    // This device never reaches an end and has no useful size to ask for, so the limit has to be
    // enforced while reading.
    EXPECT_FALSE(convertFile("/dev/zero", options, &reason, 1 << 20));
    EXPECT_EQ(reason, "input larger than 1 MiB");
    ASSERT_TRUE(writeRawBytes(raw("big.f"), std::string(1025, 'C')));
    EXPECT_FALSE(convertFile(raw("big.f"), options, &reason, 1024));
    EXPECT_EQ(reason, "input larger than 1 KiB");
    EXPECT_EQ(rawRead(raw("big.cpp")), "<missing>");
    // The limit itself is still allowed: 1025 bytes fail under a limit of 1024 and pass under
    // 1025.
    EXPECT_TRUE(convertFile(raw("big.f"), options, &reason, 1025));
    std::string bytes;
    // Called directly, the reader also shows that it does not keep more than the limit when it
    // fails.
    const ReadResult read = readFileBytes("/dev/zero", 100, bytes);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.reason, "input larger than 100 bytes");
    EXPECT_LE(bytes.size(), 100u);
    EXPECT_EQ(formatSize(std::uint64_t(1) << 30), "1 GiB");
    EXPECT_EQ(formatSize(1), "1 byte");
    EXPECT_EQ(formatSize(0), "0 bytes");
    EXPECT_EQ(formatSize(3 << 20), "3 MiB");
}

// Point 5: an output that is a symbolic link is refused; link and target stay untouched.
TEST_F(FileSafetyTest, SymbolicLinkOutputsAreRefused) {
    ASSERT_TRUE(writeRawBytes(raw("target.txt"), "mine\n"));
    ASSERT_TRUE(writeRawBytes(raw("a.f"), "      X = 1\n"));
    ASSERT_EQ(::symlink("target.txt", raw("a.cpp").c_str()), 0);
    std::string reason;
    EXPECT_FALSE(convertFile(raw("a.f"), options, &reason));
    EXPECT_EQ(reason, "output is a symbolic link");
    EXPECT_EQ(rawRead(raw("target.txt")), "mine\n");
    ASSERT_TRUE(writeRawBytes(raw("b.f"), "      X = 1\n"));
    // This link points to nothing. A check that follows links would find no output there and go on
    // to write, so the link itself has to be looked at.
    ASSERT_EQ(::symlink("nowhere", raw("b.cpp").c_str()), 0);
    EXPECT_FALSE(convertFile(raw("b.f"), options, &reason));
    EXPECT_EQ(reason, "output is a symbolic link");
    EXPECT_EQ(everything(), QStringList({"a.cpp", "a.f", "b.cpp", "b.f", "target.txt"}));
    struct stat info;
    // lstat describes the link and not its target, so this shows that b.cpp was not replaced by a
    // regular file.
    ASSERT_EQ(::lstat(raw("b.cpp").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // An input that is a link is still read.
    ASSERT_EQ(::symlink("a.f", raw("c.f").c_str()), 0);
    // The output is named after the link c.f and not after a.f, so it is a new file c.cpp and the
    // refused a.cpp plays no part.
    EXPECT_TRUE(convertFile(raw("c.f"), options, &reason)) << reason;
    EXPECT_EQ(rawRead(raw("c.cpp")), "X = 1;\n");
}

// Point 6: a replaced output keeps only mode & 0777.
TEST_F(FileSafetyTest, ReplacedOutputsKeepOnlyPermissionBits) {
    ASSERT_TRUE(writeRawBytes(raw("p.f"), "      X = 1\n"));
    for (mode_t mode : {mode_t(06777), mode_t(01640), mode_t(04600)}) {
        ASSERT_TRUE(writeRawBytes(raw("p.cpp"), "earlier\n"));
        // The mode is set after the write because writing to a file can clear its set-user-ID and
        // set-group-ID bits, and because chmod, unlike creation, ignores the umask.
        ASSERT_EQ(::chmod(raw("p.cpp").c_str(), mode), 0);
        ASSERT_TRUE(convertFile(raw("p.f"), options));
        struct stat info;
        ASSERT_EQ(::stat(raw("p.cpp").c_str(), &info), 0);
        // The wider mask 07777 lets a surviving special bit show up: 06777 must become 0777, 01640
        // must become 0640 and 04600 must become 0600.
        EXPECT_EQ(info.st_mode & 07777, mode & 0777) << std::oct << mode;
        EXPECT_EQ(rawRead(raw("p.cpp")), "X = 1;\n");
    }
}

// Point 8: output names of 248 to 255 bytes are written; the temporary name is no longer.
TEST_F(FileSafetyTest, LongestNamesAreWritten) {
    for (int length = 248; length <= 255; ++length) {
        // The length counts the output name, so four characters are left for ".cpp"; at 255 the
        // base has 251. The letter runs from "o" at 248 to "v" at 255, which keeps the names apart
        // from each other and from the "z" name below.
        const std::string base(std::size_t(length - 4), char('a' + length % 26));
        ASSERT_TRUE(writeRawBytes(raw(base + ".f"), "      X = 1\n"));
        std::string reason;
        EXPECT_TRUE(convertFile(raw(base + ".f"), options, &reason)) << length << ": " << reason;
        EXPECT_EQ(rawRead(raw(base + ".cpp")), "X = 1;\n") << length;
    }
    for (const QString& name : everything())
        EXPECT_FALSE(name.startsWith(u'.')) << name.toStdString();
    // A new file is written unnamed; replacing one goes through the temporary name.
    ASSERT_TRUE(writeRawBytes(raw(std::string(255, 'z')), "earlier\n"));
    ReplacingFile file(raw(std::string(255, 'z')));
    ASSERT_TRUE(file.open()) << file.reason();
    const std::string temporary = file.temporaryPath();
    // The whole paths are compared, and the directory is the same, so the temporary name has just
    // the 255 bytes of the target. One byte more would exceed the usual limit for a file name on
    // Linux.
    EXPECT_EQ(temporary.size(), raw(std::string(255, 'z')).size());
    EXPECT_EQ(temporary.substr(temporary.rfind('/') + 1, 1), ".");
    file.cancel();
    EXPECT_EQ(rawRead(raw(std::string(255, 'z'))), "earlier\n");
    ::unlink(raw(std::string(255, 'z')).c_str());
    // The other extreme is a target of four bytes, where a temporary name of the same length has
    // very little room.
    ASSERT_TRUE(writeRawBytes(raw(".cpp"), "earlier\n"));
    ReplacingFile tiny(raw(".cpp"));
    ASSERT_TRUE(tiny.open());
    EXPECT_EQ(tiny.temporaryPath().size(), raw(".cpp").size());
    tiny.cancel();
    ::unlink(raw(".cpp").c_str());
    EXPECT_EQ(everything().filter(QStringLiteral("zzz")), QStringList());
}

// Point 7 for f77cxx: a signal during the write removes the temporary file.
TEST_F(FileSafetyTest, SignalDuringTheWriteLeavesNoTemporaryFile) {
    QByteArray source;
    // No DO is closed, so each nests inside the one before. The growing depth is meant to keep the
    // write going long enough to be interrupted.
    for (int i = 0; i < 10000; ++i)
        source += "      DO I = 1, N\n";
    ASSERT_TRUE(writeBytes(path("deep.f"), source));
    // The earlier output matters twice: it must survive, and because it exists the new one is
    // written under a temporary name that the loop below can see.
    ASSERT_TRUE(writeBytes(path("deep.cpp"), "earlier\n"));
    QProcess process;
    process.start(QStringLiteral(F77CXX_PROGRAM), {path("deep.f")});
    ASSERT_TRUE(process.waitForStarted());
    bool seen = false;
    // Polls about once a millisecond until a hidden file has some content, so that the signal
    // arrives during the write and not before it.
    for (int i = 0; i < 3000 && !seen; ++i) {
        for (const QString& name : everything())
            seen = seen || (name.startsWith(u'.') && QFileInfo(dir.filePath(name)).size() > 0);
        if (!seen)
            ::usleep(1000);
    }
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    if (process.exitStatus() == QProcess::NormalExit)
        GTEST_SKIP() << "the conversion ended before the signal";
    EXPECT_TRUE(seen);
    // For a process ended by a signal QProcess gives the signal's number as the exit code. The
    // program must therefore still die of SIGTERM after removing its file, and not exit in the
    // normal way.
    EXPECT_EQ(process.exitCode(), SIGTERM);
    EXPECT_EQ(everything(), QStringList({"deep.cpp", "deep.f"}));
    EXPECT_EQ(readBytes(path("deep.cpp")), QByteArray("earlier\n"));
}

TEST_F(FileTest, SameInputTwiceGivesTheSameBytes) {
    // Working on a copy puts the output in the temporary directory and not beside the test data.
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("solver.f")), path("s.f")));
    ASSERT_TRUE(convertFile(path("s.f"), options));
    const QByteArray first = readBytes(path("s.cpp"));
    // The first run creates s.cpp and the second replaces it, so both ways of writing must give
    // the same bytes.
    ASSERT_TRUE(convertFile(path("s.f"), options));
    EXPECT_EQ(readBytes(path("s.cpp")), first);
}

} // namespace
