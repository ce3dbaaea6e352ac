// SPDX-License-Identifier: MIT
// One file converted: bytes read and written exactly, and every way a file can fail without
// harming the input or an earlier output.
#include "fileTestSupport.h"

namespace {

TEST_F(FileTest, EmptyInputGivesOnlyTheFileHeader) {
    options.FileHeader = {"// generated", ""};
    ASSERT_TRUE(writeBytes(path("e.f"), QByteArray()));
    EXPECT_TRUE(convertFile(path("e.f"), options));
    EXPECT_EQ(readBytes(path("e.cpp")), QByteArray("// generated\n\n"));
}

TEST_F(FileTest, EveryByteButLineFeedPassesThroughUnchanged) {
    QByteArray comment("C ");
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
    ASSERT_TRUE(writeBytes(path("p.cpp"), "old content that is longer than the new one\n"));
    ASSERT_TRUE(QFile::setPermissions(path("p.cpp"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    ASSERT_TRUE(convertFile(path("p.f"), options));
    EXPECT_EQ(readBytes(path("p.cpp")), QByteArray("X = 1;\n"));
    EXPECT_EQ(QFile::permissions(path("p.cpp")) & (QFile::ReadOther | QFile::ReadGroup),
              QFile::ReadGroup);
}

TEST_F(FileTest, MissingInputDirectoryInputAndOddNamesFail) {
    EXPECT_FALSE(convertFile(path("missing.f"), options));
    EXPECT_FALSE(QFile::exists(path("missing.cpp")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("d.f")));
    EXPECT_FALSE(convertFile(path("d.f"), options));
    EXPECT_FALSE(QFile::exists(path("d.cpp")));
    ASSERT_TRUE(writeBytes(path("%s %n \xc3\xa9.f"), "      X = 1\n"));
    EXPECT_TRUE(convertFile(path("%s %n \xc3\xa9.f"), options));
    EXPECT_EQ(readBytes(path("%s %n \xc3\xa9.cpp")), QByteArray("X = 1;\n"));
}

TEST_F(FileTest, OutputThatWouldReplaceTheInputIsRefused) {
    const QByteArray source("      X = 1\n");
    ASSERT_TRUE(writeBytes(path("x.cpp"), source));
    EXPECT_FALSE(convertFile(path("x.cpp"), options));
    EXPECT_EQ(readBytes(path("x.cpp")), source);

    ASSERT_TRUE(writeBytes(path("real.cpp"), source));
    ASSERT_TRUE(QFile::link(path("real.cpp"), path("real.f")));
    EXPECT_FALSE(convertFile(path("real.f"), options));
    EXPECT_EQ(readBytes(path("real.cpp")), source);

    ASSERT_TRUE(writeBytes(path("hard.cpp"), source));
    ASSERT_EQ(::link(QFile::encodeName(path("hard.cpp")).constData(),
                     QFile::encodeName(path("hard.f")).constData()),
              0);
    EXPECT_FALSE(convertFile(path("hard.f"), options));
    EXPECT_EQ(readBytes(path("hard.cpp")), source);
}

TEST_F(FileTest, OutputThatCannotBeWrittenFailsAndLeavesNothingBehind) {
    ASSERT_TRUE(writeBytes(path("o.f"), "      X = 1\n"));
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
    ASSERT_TRUE(QFile::setPermissions(path("w.cpp"), QFile::ReadOwner));
    EXPECT_FALSE(convertFile(path("w.f"), options));
    EXPECT_EQ(readBytes(path("w.cpp")), QByteArray("earlier\n"));

    QTemporaryDir locked;
    const QString input = locked.filePath(QStringLiteral("l.f"));
    ASSERT_TRUE(writeBytes(input, "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(locked.path(), QFile::ReadOwner | QFile::ExeOwner));
    EXPECT_FALSE(convertFile(input, options));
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
    struct Unmount {
        QString point;
        ~Unmount() { QProcess::execute(QStringLiteral("umount"), {point}); }
    } unmount{mountPoint};

    const QString input = path("big.f");
    QByteArray source;
    for (int i = 0; i < 20000; ++i)
        source += "      CALL F(A, B, C, D, E)\n";
    ASSERT_TRUE(writeBytes(input, source));
    const QString inDisk = mountPoint + QStringLiteral("/big.f");
    ASSERT_TRUE(QFile::link(input, inDisk));
    ASSERT_TRUE(writeBytes(mountPoint + QStringLiteral("/big.cpp"), "earlier\n"));
    // Several fill levels put the failure at different points of the write.
    for (int filler : {0, 64, 200, 250}) {
        const QString fill = mountPoint + QStringLiteral("/fill");
        QFile::remove(fill);
        if (filler > 0)
            writeBytes(fill, QByteArray(filler * 1024, 'x'));
        EXPECT_FALSE(convertFile(inDisk, options)) << filler;
        EXPECT_EQ(readBytes(mountPoint + QStringLiteral("/big.cpp")), QByteArray("earlier\n"));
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
    const QFileDevice::Permissions all = QFileDevice::Permissions(0x7777);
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
    ASSERT_TRUE(QFile::setPermissions(open + QStringLiteral("/w.cpp"),
                                      QFile::ReadOwner | QFile::ReadOther));
    ASSERT_TRUE(writeBytes(locked + QStringLiteral("/l.f"), "      X = 1\n"));
    ASSERT_TRUE(QFile::setPermissions(locked + QStringLiteral("/l.f"), all));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOther | QFile::ExeOther |
                                                  QFile::ReadOwner | QFile::ExeOwner |
                                                  QFile::WriteOwner));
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
    EXPECT_EQ(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"l.f"}));
    EXPECT_EQ(QDir(open).entryList(QDir::Files | QDir::Hidden),
              QStringList({"r.f", "w.cpp", "w.f"}));
}

TEST_F(FileTest, BadInputsConvertOrFailCleanly) {
    QByteArray allBytes;
    for (int byte = 0; byte < 256; ++byte)
        allBytes.append(char(byte));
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
    EXPECT_EQ(longOutput.count('A'), 1 << 20);
    EXPECT_EQ(longOutput.left(81), QByteArray("X = ") + QByteArray(77, 'A'));

    // A statement of 10,000 continuation lines is one statement.
    QByteArray continued("      X = 1\n");
    for (int i = 0; i < 10000; ++i)
        continued += "     & + 1\n";
    ASSERT_TRUE(writeBytes(path("cont.f"), continued));
    ASSERT_TRUE(convertFile(path("cont.f"), options));
    const QByteArray contOutput = readBytes(path("cont.cpp"));
    EXPECT_EQ(contOutput.count('+'), 10000);
    EXPECT_EQ(contOutput.count(';'), 1);
    EXPECT_TRUE(contOutput.endsWith("+ 1;\n"));
}

TEST_F(FileTest, AHundredMegabyteFileConverts) {
    QByteArray block;
    for (int i = 0; i < 1000; ++i)
        block +=
            "C     COMMENT LINE\n      DO 10 I = 1, N\n      X(I) = Y(I) .AND. Z\n   10 CONTINUE\n";
    const int copies = int((100 << 20) / block.size()) + 1;
    {
        QFile file(path("big.f"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (int i = 0; i < copies; ++i)
            ASSERT_EQ(file.write(block), block.size());
    }
    ASSERT_TRUE(convertFile(path("big.f"), options));
    QFile output(path("big.cpp"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_GT(output.size(), qint64(100) << 20);
    EXPECT_EQ(output.read(63),
              QByteArray("/*\n**    COMMENT LINE\n*/\nfor ( I = 0; I < N; I++ )\n{\n  X( I ) ="));
}

TEST_F(FileTest, SameInputTwiceGivesTheSameBytes) {
    ASSERT_TRUE(QFile::copy(testDataPath(QStringLiteral("solver.f")), path("s.f")));
    ASSERT_TRUE(convertFile(path("s.f"), options));
    const QByteArray first = readBytes(path("s.cpp"));
    ASSERT_TRUE(convertFile(path("s.f"), options));
    EXPECT_EQ(readBytes(path("s.cpp")), first);
}

} // namespace
