// SPDX-License-Identifier: MIT
// f77cxx-batch and the file system: stream errors, full disks, names as bytes, input limits,
// streamed outputs, links, signals, long names, nothing skipped in silence, and the progress line.
#include "batchTestSupport.h"

namespace {

// Every write of results to standard output is checked, the final close included; a
// read error on standard input fails that input.
TEST_F(BatchTest, StandardStreamErrorsAreFailures) {
    const QString full = QStringLiteral("f77cxx-batch: standard output: No space left on device\n");
    for (const QString& script :
         {QStringLiteral("\"$B\" --stdout src/b/x.f > /dev/full"),
          QStringLiteral("\"$B\" - < src/b/x.f > /dev/full"),
          QStringLiteral("\"$B\" -q --dry-run --report - src/b/x.f > /dev/full"),
          QStringLiteral("\"$B\" --help > /dev/full"),
          QStringLiteral("\"$B\" --version > /dev/full")}) {
        const BatchRun run = runShell(root, script);
        EXPECT_EQ(run.exitCode, 1) << script.toStdString();
        EXPECT_TRUE(run.standardError.endsWith(full)) << run.standardError.toStdString();
    }
    BatchRun run = runShell(root, QStringLiteral("\"$B\" --stdout src/b/x.f >&-"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: standard output: Bad file descriptor\n"));

    run = runShell(root, QStringLiteral("\"$B\" - < /"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: standard input: cannot read: Is a directory\n"));
    run = runShell(root, QStringLiteral("\"$B\" - <&-"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: standard input: cannot read: Bad file descriptor\n"));
    EXPECT_TRUE(run.standardOutput.isEmpty());

    // Nothing lost: the same runs to a working output give the converted bytes, exit 0.
    run = runShell(root, QStringLiteral("\"$B\" - < src/b/x.f"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, readBytes(testDataPath(QStringLiteral("sum.cpp"))));
    // A message that cannot be written changes no status: the run did what it was asked (the
    // status was 1 before, also with -q and standard error closed when nothing failed).
    run = runShell(root, QStringLiteral("\"$B\" -q src/b/x.f && \"$B\" -q -n src/b/x.f"));
    EXPECT_EQ(run.exitCode, 0);
    run = runShell(root, QStringLiteral("\"$B\" -q -n src/b/x.f 2>/dev/full"));
    EXPECT_EQ(run.exitCode, 0);
    run = runShell(root, QStringLiteral("\"$B\" -q src/b/x.f 2>&-"));
    EXPECT_EQ(run.exitCode, 0);
    run = runShell(root, QStringLiteral("\"$B\" -q absent.f 2>&-"));
    EXPECT_EQ(run.exitCode, 1);
}

// A nearly full disk behind standard output: the cut output is an error.
TEST_F(BatchTest, FullDiskBehindStandardOutputIsAnError) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    const QString mountPoint = path("disk");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    if (QProcess::execute(QStringLiteral("mount"),
                          {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mountPoint}) != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    QByteArray source;
    for (int i = 0; i < 20000; ++i)
        source += "      CALL F(A, B, C, D, E)\n";
    ASSERT_TRUE(writeBytes(path("big.f"), source));
    const BatchRun run = runShell(root, QStringLiteral("\"$B\" --stdout big.f > disk/out"));
    QProcess::execute(QStringLiteral("umount"), {mountPoint});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("No space left on device")));
}

// Names are bytes; files and folders that are not UTF-8 are found, converted and
// named in messages with the bytes escaped.
TEST_F(BatchTest, NamesThatAreNotUtf8AreConverted) {
    const std::string folder = raw("tree/dir\xe9");
    ASSERT_TRUE(QDir().mkpath(path("tree")));
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string source = readBytes(testDataPath(QStringLiteral("sum.f"))).toStdString();
    const std::string expected = readBytes(testDataPath(QStringLiteral("sum.cpp"))).toStdString();
    ASSERT_TRUE(writeRawBytes(folder + "/lat\xe9.f", source));
    ASSERT_TRUE(writeRawBytes(raw("tree/plain\xff.F"), source));
    BatchRun run = runShell(root, QStringLiteral("\"$B\" -q tree"));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(readRawBytes(folder + "/lat\xe9.cpp"), expected);
    EXPECT_EQ(readRawBytes(raw("tree/plain\xff.cpp")), expected);

    // Named on the command line, and with an output folder.
    run = runShell(root, QStringLiteral("\"$B\" -q -o \"$(printf 'out\\351')\" "
                                        "\"$(printf 'tree/dir\\351/lat\\351.f')\""));
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(readRawBytes(raw("out\xe9/lat\xe9.cpp")), expected);

    // Messages escape the bytes that are not printable, control bytes included.
    ASSERT_TRUE(writeRawBytes(raw("tree/esc\x1b[31m\nx.f"), source));
    ASSERT_EQ(::mkdir(raw("tree/esc\x1b[31m\nx.cpp").c_str(), 0755), 0);
    run = runShell(root, QStringLiteral("\"$B\" -q tree"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: tree/esc\\x1b[31m\\x0ax.f: cannot write "
                             "tree/esc\\x1b[31m\\x0ax.cpp: Is a directory\n"));
    run = runShell(root, QStringLiteral("\"$B\" -q \"$(printf 'gone\\351\\001.f')\""));
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: gone\\xe9\\x01.f: No such file or directory\n"));
}

// Inputs are read up to a limit; outputs are streamed, so memory stays bounded.
TEST_F(BatchTest, InputsLargerThanTheLimitFailAfterReadingTheLimit) {
    ASSERT_TRUE(writeBytes(path("big.f"), QByteArray(2048, 'C') + '\n'));
    BatchRun run = runBatch(root, {"-q", "--max-input-size", "1K", "big.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: big.f: input larger than 1 KiB\n"));
    EXPECT_FALSE(QFile::exists(path("big.cpp")));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));
    // Exactly at the limit is allowed.
    EXPECT_EQ(runBatch(root, {"-q", "--max-input-size", "2049", "big.f"}).exitCode, 0);

    // Endless inputs: a device, a pipe, and a settings file that is a link to /dev/zero (which,
    // being no plain file, is not read at all: settings files must be plain files).
    run = runShell(root, QStringLiteral("\"$B\" -q -o out --max-input-size 1M /dev/zero"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: /dev/zero: input larger than 1 MiB\n"));
    run = runShell(root, QStringLiteral("yes | \"$B\" --max-input-size 1M -"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: standard input: input larger than 1 MiB\n"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path("convert.info")));
    run = runShell(root, QStringLiteral("\"$B\" -q --max-input-size 1M src/b/x.f"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError,
              QStringLiteral("Info file: cannot read convert.info: not a regular file\n"));
    run = runBatch(root, {"-q", "--max-input-size", "1M", "--info", "convert.info", "src"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("not a regular file")));

    for (const char* bad : {"", "x", "1Q", "-1", "99999999999999999999"})
        EXPECT_EQ(runBatch(root, {"--max-input-size", bad, "src"}).exitCode, 2) << bad;
}

TEST_F(BatchTest, LargeOutputsAreStreamedNotHeld) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory hides the program's";
#endif
    // Two outputs of 300 MB each: the peak memory of the run stays far below one of them. They
    // are a thousand times their inputs, so the output limit is raised for them.
    const QByteArray source = nestedLoops(10000);
    ASSERT_TRUE(writeBytes(path("d1.f"), source));
    ASSERT_TRUE(writeBytes(path("d2.f"), source));
    const std::string program = F77CXX_BATCH_PROGRAM;
    const std::string d1 = raw("d1.f");
    const std::string d2 = raw("d2.f");
    char* const arguments[] = {const_cast<char*>(program.c_str()),
                               const_cast<char*>("-q"),
                               const_cast<char*>("-j"),
                               const_cast<char*>("2"),
                               const_cast<char*>("--max-output-size"),
                               const_cast<char*>("1G"),
                               const_cast<char*>(d1.c_str()),
                               const_cast<char*>(d2.c_str()),
                               nullptr};
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments, environ), 0);
    int status = 0;
    struct rusage usage;
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "peak memory in KiB";
    EXPECT_EQ(QFileInfo(path("d1.cpp")).size(), 300270627);
    EXPECT_EQ(QFileInfo(path("d2.cpp")).size(), 300270627);
    QFile output(path("d1.cpp"));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    EXPECT_EQ(output.read(30), QByteArray("for ( I = 0; I < N; I++ )\n{\n  "));
    QFile::remove(path("d1.cpp"));
    QFile::remove(path("d2.cpp"));
}

// Found by the fuzz target: an input that is, through a link, the output of an earlier input
// would be read before or after that output is replaced, depending on the workers.
TEST_F(BatchTest, InputThatIsAnEarlierOutputIsRefused) {
    ASSERT_EQ(runBatch(root, {"-q", "src/b/x.f"}).exitCode, 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("x.cpp"), path("src/b/y.f")));
    for (const char* jobs : {"1", "8"}) {
        const BatchRun run = runBatch(root, {"-q", "-j", jobs, "src/b"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.standardError,
                  QStringLiteral("f77cxx-batch: src/b/y.f: it is the output of src/b/x.f in this "
                                 "run; nothing converted\n"));
        EXPECT_FALSE(QFileInfo::exists(path("src/b/y.cpp")));
        EXPECT_EQ(readBytes(path("src/b/x.cpp")),
                  readBytes(testDataPath(QStringLiteral("sum.cpp"))));
    }
    // Nothing lost: read before its writer, or in a dry run, it is an input like any other.
    EXPECT_EQ(runBatch(root, {"-q", "--dry-run", "src/b"}).exitCode, 0);
    EXPECT_EQ(runBatch(root, {"-q", "src/b/y.f", "src/b/x.f"}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(path("src/b/y.cpp")));
}

// An output that is a symbolic link (also a dangling one) is refused; the link and
// its target stay untouched.
TEST_F(BatchTest, SymbolicLinkOutputsAreRefused) {
    ASSERT_TRUE(writeBytes(path("bashrc"), "# mine\n"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../bashrc"), path("src/a/x.cpp")));
    ASSERT_TRUE(QFile::link(QStringLiteral("nowhere"), path("src/b/x.cpp")));
    const BatchRun run = runBatch(root, {"-q", "src"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.f: cannot write src/a/x.cpp: output is a "
                             "symbolic link\n"
                             "f77cxx-batch: src/b/x.f: cannot write src/b/x.cpp: output is a "
                             "symbolic link\n"));
    EXPECT_EQ(readBytes(path("bashrc")), QByteArray("# mine\n"));
    EXPECT_EQ(QFile::symLinkTarget(path("src/a/x.cpp")), path("bashrc"));
    EXPECT_TRUE(QFileInfo(path("src/b/x.cpp")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(path("src/b/nowhere")));
    // Nothing lost: the other inputs are converted.
    EXPECT_TRUE(QFile::exists(path("src/b/deep/c.cpp")));
    EXPECT_TRUE(QFile::exists(path("src/p.cpp")));
    // A link as an input is still read.
    ASSERT_TRUE(QFile::link(path("src/b/x.f"), path("link.f")));
    EXPECT_EQ(runBatch(root, {"-q", "link.f"}).exitCode, 0);
    EXPECT_FALSE(QFileInfo(path("link.cpp")).isSymLink());
}

// A replaced output keeps only its permission bits.
TEST_F(BatchTest, ReplacedOutputsLoseSetIdAndStickyBits) {
    ASSERT_TRUE(writeBytes(path("src/b/x.cpp"), "earlier\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("src/b/x.cpp")).constData(), 07755), 0);
    // Not written by f77cxx, so replaced only when asked to.
    ASSERT_EQ(runBatch(root, {"-q", "--overwrite", "src/b/x.f"}).exitCode, 0);
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(path("src/b/x.cpp")).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), readBytes(testDataPath(QStringLiteral("sum.cpp"))));
}

// SIGINT, SIGTERM, SIGHUP and SIGQUIT, and SIGPIPE and SIGXFSZ sent by another
// process, remove the temporary files being written and end the process with the signal;
// earlier outputs stay intact.
TEST_F(BatchTest, SignalsRemoveTemporaryFiles) {
    ASSERT_TRUE(writeBytes(path("deep.f"), nestedLoops(10000)));
    ASSERT_EQ(runBatch(root, {"-q", "src"}).exitCode, 0);
    for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ}) {
        ASSERT_TRUE(writeBytes(path("deep.cpp"), "earlier\n"));
        QProcess process;
        process.setWorkingDirectory(root);
        // No core file for SIGQUIT and SIGXFSZ; exec keeps the process the one signalled.
        process.start(QStringLiteral("/bin/sh"),
                      {"-c",
                       "ulimit -c 0; exec \"$0\" -q --overwrite --max-output-size 1G src deep.f",
                       QStringLiteral(F77CXX_BATCH_PROGRAM)});
        ASSERT_TRUE(process.waitForStarted());
        // The temporary file of deep.cpp, the last output, lies in the top folder: once it
        // grows, the outputs of src/ are complete.
        bool seen = false;
        for (int i = 0; i < 2000 && !seen; ++i) {
            for (const QString& file : hiddenFiles())
                seen = seen ||
                       (QFileInfo(file).path() == QDir(root).path() && QFileInfo(file).size() > 0);
            if (!seen)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_TRUE(seen) << "no temporary file seen";
        ::kill(pid_t(process.processId()), signalNumber);
        ASSERT_TRUE(process.waitForFinished(30000));
        if (process.exitStatus() == QProcess::NormalExit)
            continue; // finished before the signal came: nothing to test this time
        EXPECT_EQ(process.exitCode(), signalNumber);
        EXPECT_EQ(hiddenFiles(), QStringList()) << signalNumber;
        EXPECT_EQ(readBytes(path("deep.cpp")), QByteArray("earlier\n"));
        EXPECT_EQ(readBytes(path("src/a/x.cpp")),
                  readBytes(testDataPath(QStringLiteral("solver.cpp"))));
    }
}

// An output name of 255 bytes can be written (the temporary name is no longer).
TEST_F(BatchTest, LongestOutputNamesAreWritten) {
    for (int length : {248, 251, 255}) {
        const std::string base(std::size_t(length - 4), 'n');
        ASSERT_TRUE(writeRawBytes(raw(base + ".f"), "      X = 1\n"));
        const BatchRun run = runBatch(root, {"-q", QString::fromStdString(base + ".f")});
        EXPECT_EQ(run.exitCode, 0) << length << run.standardError.toStdString();
        EXPECT_EQ(readRawBytes(raw(base + ".cpp")), "X = 1;\n") << length;
    }
    EXPECT_EQ(hiddenFiles(), QStringList());
}

// In the batch too, an unreadable settings file in the working directory is named.
TEST_F(BatchTest, UnreadableSettingsFileIsNamed) {
    ASSERT_TRUE(QDir(root).mkdir(QStringLiteral("convert.info")));
    const BatchRun run = runBatch(root, {"-q", "--stdout", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError,
              QStringLiteral("Info file: cannot read convert.info: Is a directory\n"));
    EXPECT_EQ(run.standardOutput, readBytes(testDataPath(QStringLiteral("sum.cpp"))));
}

// Empty names are usage errors; dangling links and unreadable folders in a tree are
// named and count as failed.
TEST_F(BatchTest, NothingIsSkippedInSilence) {
    for (const QStringList& arguments :
         {QStringList({"-o", "", "src"}), QStringList({"--report", "", "src"}),
          QStringList({"--info", "", "src"}), QStringList({"--output-dir=", "src"})}) {
        const BatchRun run = runBatch(root, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("needs a non-empty argument")));
    }
    EXPECT_FALSE(QFile::exists(path("src/a/x.cpp")));

    ASSERT_TRUE(QFile::link(QStringLiteral("gone.f"), path("src/b/dangling.f")));
    ASSERT_TRUE(QFile::link(QStringLiteral("a"), path("src/linked"))); // folder links: not followed
    ASSERT_TRUE(QFile::link(QStringLiteral("a"), path("src/folder.f"))); // nor taken as inputs
    BatchRun run = runBatch(root, {"-q", "src"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/b/dangling.f: dangling symbolic link\n"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));
    run = runBatch(root, {"-q", "src/b/dangling.f"});
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/b/dangling.f: dangling symbolic link\n"));
    QFile::remove(path("src/b/dangling.f"));

    // An unreadable folder, seen by a user whom permissions bind.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("src/closed")));
    ASSERT_TRUE(writeBytes(path("src/closed/y.f"), "      X = 1\n"));
    ASSERT_EQ(::chmod(QFile::encodeName(path("src/closed")).constData(), 0), 0);
    if (::geteuid() != 0) {
        run = runBatch(root, {"-q", "--dry-run", "src"});
    } else if (!QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty()) {
        ASSERT_EQ(::chmod(QFile::encodeName(root).constData(), 0755), 0);
        run = runShell(root, QStringLiteral("setpriv --reuid=65534 --regid=65534 --clear-groups "
                                            "\"$B\" -q --dry-run src"));
    } else {
        ::chmod(QFile::encodeName(path("src/closed")).constData(), 0755);
        GTEST_SKIP() << "needs setpriv to run as another user";
    }
    ::chmod(QFile::encodeName(path("src/closed")).constData(), 0755);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/closed: cannot read folder: Permission denied\n"));
}

// The progress line is drawn in place only on a terminal whose TERM is not "dumb".
TEST_F(BatchTest, ProgressIsDrawnOnlyOnACapableTerminal) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const QString slave = QString::fromLatin1(::ptsname(master));
    const auto progressOn = [&](const char* term) {
        QProcess process;
        process.setWorkingDirectory(root);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TERM"), QString::fromLatin1(term));
        process.setProcessEnvironment(environment);
        process.setStandardErrorFile(slave);
        process.start(QStringLiteral(F77CXX_BATCH_PROGRAM),
                      {"--dry-run", "src/a/x.f", "src/b/x.f"});
        process.waitForFinished(30000);
        std::string seen;
        const int flags = ::fcntl(master, F_GETFL);
        ::fcntl(master, F_SETFL, flags | O_NONBLOCK);
        char buffer[4096];
        ssize_t got;
        while ((got = ::read(master, buffer, sizeof buffer)) > 0)
            seen.append(buffer, std::size_t(got));
        return seen;
    };
    const std::string drawn = progressOn("xterm");
    EXPECT_NE(drawn.find("\r\x1b[K[1/2] src/a/x.f"), std::string::npos) << drawn;
    const std::string dumb = progressOn("dumb");
    EXPECT_EQ(dumb.find('\x1b'), std::string::npos) << dumb;
    EXPECT_NE(dumb.find("[2/2] src/b/x.f"), std::string::npos) << dumb;
    ::close(master);
}

} // namespace
