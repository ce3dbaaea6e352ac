// SPDX-License-Identifier: MIT
// What the batch never loses or damages: outputs finished by hand, sources named as the report,
// files outside the output tree reached through links, the bytes of an output edited while it
// is compared, and what the permission bits of a private input protect.
#include "batchTestSupport.h"

#include <sys/xattr.h>

namespace {

const char keptReason[] =
    ": changed since it was written (or not written by f77cxx); not replaced; use --overwrite\n";

QByteArray sumOutput() {
    return readBytes(testDataPath(QStringLiteral("sum.cpp")));
}

bool appendTo(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
}

} // namespace

// Re-running the batch over a tree whose outputs were finished by hand keeps that work byte for
// byte, whether the editor wrote the file in place or replaced it; untouched outputs still
// follow the sources, and --overwrite replaces the finished ones when asked.
TEST_F(BatchTest, HandFinishedOutputsAreKept) {
    ASSERT_EQ(runBatch(root, {"-q", "src"}).exitCode, 0);
    // Every output carries the record of its bytes.
    char record[128] = {};
    const ssize_t size =
        ::getxattr(raw("src/b/x.cpp").c_str(), "user.f77cxx.sum", record, sizeof record - 1);
    ASSERT_GT(size, 0);
    EXPECT_EQ(QByteArray(record).left(6), QByteArray("xxh64:"));
    EXPECT_TRUE(QByteArray(record).endsWith(":" + QByteArray::number(sumOutput().size())));
    // A second run over untouched outputs changes nothing and says nothing.
    BatchRun run = runBatch(root, {"-q", "src"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError, QString());

    // Finished by hand: one in place, one written anew by an editor (no record at all).
    ASSERT_TRUE(appendTo(path("src/b/x.cpp"), "// finished by hand\n"));
    const QByteArray finishedInPlace = readBytes(path("src/b/x.cpp"));
    const QByteArray rewritten = "// finished by hand\n" + readBytes(path("src/a/x.cpp"));
    ASSERT_TRUE(writeBytes(path("src/a/x.cpp.new"), rewritten));
    ASSERT_EQ(std::rename(raw("src/a/x.cpp.new").c_str(), raw("src/a/x.cpp").c_str()), 0);
    const QByteArray untouched = readBytes(path("src/p.cpp"));
    // A source changed since: its untouched output follows it.
    ASSERT_TRUE(appendTo(path("src/b/deep/c.F"), "      X = 2\n"));

    run = runBatch(root, {"-q", "src"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.cpp") + QString::fromLatin1(keptReason) +
                  QStringLiteral("f77cxx-batch: src/b/x.cpp") + QString::fromLatin1(keptReason));
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), finishedInPlace);
    EXPECT_EQ(readBytes(path("src/a/x.cpp")), rewritten);
    EXPECT_EQ(readBytes(path("src/p.cpp")), untouched);
    EXPECT_TRUE(readBytes(path("src/b/deep/c.cpp")).endsWith("X = 2;\n"));
    EXPECT_EQ(hiddenFiles(), QStringList());

    // Asked to, the batch replaces them, and they are its own again.
    run = runBatch(root, {"-q", "--overwrite", "src"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), sumOutput());
    EXPECT_EQ(runBatch(root, {"-q", "src"}).exitCode, 0);
    ASSERT_TRUE(appendTo(path("src/b/x.cpp"), "// again\n"));
    EXPECT_EQ(runBatch(root, {"-q", "--force-write", "src"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), sumOutput());
}

// A C header beside hand-written C++: util.h is an input, util.cpp never f77cxx's output. An
// output that already holds exactly the new bytes is left alone without a record (an older
// version's output) and gains one; f77cxx itself writes the record too.
TEST_F(BatchTest, FilesNotWrittenByTheConverterAreKept) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("c")));
    ASSERT_TRUE(writeBytes(path("c/util.h"), "#define UTIL_H 1\nint util(void);\n"));
    const QByteArray handWritten = "#include \"util.h\"\nint util(void) { return 42; }\n";
    ASSERT_TRUE(writeBytes(path("c/util.cpp"), handWritten));
    BatchRun run = runBatch(root, {"-q", "c"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: c/util.cpp") + QString::fromLatin1(keptReason));
    EXPECT_EQ(readBytes(path("c/util.cpp")), handWritten);

    // The same bytes as the conversion, but no record: nothing to lose, so left alone.
    ASSERT_TRUE(writeBytes(path("src/b/x.cpp"), sumOutput()));
    run = runBatch(root, {"-q", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    ASSERT_TRUE(appendTo(path("src/b/x.cpp"), "// finished\n"));
    EXPECT_EQ(runBatch(root, {"-q", "src/b/x.f"}).exitCode, 1);

    // f77cxx replaces without asking, as it always did, and leaves a record the batch trusts.
    run = runTool(QStringLiteral(F77CXX_PROGRAM), root, {"src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), sumOutput());
    ASSERT_TRUE(writeBytes(path("src/b/x.f"), readBytes(path("src/b/x.f")) + "      Y = 1\n"));
    run = runBatch(root, {"-q", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_TRUE(readBytes(path("src/b/x.cpp")).endsWith("Y = 1;\n"));
}

// `--report *.f` makes the first source the report path: refused before anything is converted,
// also with --dry-run, and so is any file that is not an earlier report.
TEST_F(BatchTest, ReportNeverReplacesWhatIsNotAReport) {
    const QByteArray source = readBytes(path("src/a/x.f"));
    ASSERT_TRUE(writeBytes(path("main.c"), "int main(void) { return 0; }\n"));
    const struct {
        QStringList arguments;
        const char* report;
    } cases[] = {
        {{"--report", "src/a/x.f", "src/b/x.f"}, "src/a/x.f"},
        {{"--dry-run", "--report", "src/a/x.f", "src/b/x.f"}, "src/a/x.f"},
        {{"--report", "main.c", "src/b/x.f"}, "main.c"},
    };
    for (const auto& c : cases) {
        const BatchRun run = runBatch(root, QStringList{"-q"} + c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: report path ") +
                                         QString::fromLatin1(c.report) +
                                         QStringLiteral(" exists and is not a report\n"));
    }
    EXPECT_EQ(readBytes(path("src/a/x.f")), source);
    EXPECT_EQ(readBytes(path("main.c")), QByteArray("int main(void) { return 0; }\n"));
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));
    // An earlier report is replaced.
    EXPECT_EQ(runBatch(root, {"-q", "--report", "r.md", "src/b/x.f"}).exitCode, 0);
    EXPECT_EQ(runBatch(root, {"-q", "--dry-run", "--report", "r.md", "src/a/x.f"}).exitCode, 0);
    EXPECT_TRUE(readBytes(path("r.md")).contains("src/a/x.f"));
}

// A folder link planted in the output tree, and a folder swapped for a link while the run goes
// on (after planning: the run waits on a FIFO given as its first input, which the test feeds
// only once the swap is done), never lead a write outside the tree.
TEST_F(BatchTest, LinksInTheOutputTreeLeadNowhere) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("outside")));
    ASSERT_TRUE(writeBytes(path("outside/x.cpp"), "outside\n"));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(QFile::link(path("outside"), path("out/a")));
    BatchRun run = runBatch(root, {"-q", "-o", "out", "src"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.f: cannot write out/a/x.cpp: a component is a "
                             "symbolic link\n"));
    EXPECT_EQ(readBytes(path("outside/x.cpp")), QByteArray("outside\n"));
    EXPECT_EQ(
        QDir(path("outside")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList({"x.cpp"}));
    EXPECT_EQ(readBytes(path("out/b/x.cpp")), sumOutput());

    // The swap: out/b exists when the run plans, and is a link when it writes there.
    ASSERT_EQ(::mkfifo(raw("first.f").c_str(), 0644), 0);
    QProcess process;
    process.setWorkingDirectory(root);
    process.start(QStringLiteral(F77CXX_BATCH_PROGRAM),
                  {"-q", "-j", "1", "--overwrite", "-o", "out", "first.f", "src"});
    ASSERT_TRUE(process.waitForStarted());
    // Opening the FIFO waits until the run opens it for its first input.
    const int fifo = ::open(raw("first.f").c_str(), O_WRONLY);
    ASSERT_GE(fifo, 0);
    ASSERT_EQ(std::rename(raw("out/b").c_str(), raw("out/b.moved").c_str()), 0);
    ASSERT_TRUE(QFile::link(path("outside"), path("out/b")));
    ASSERT_EQ(::write(fifo, "      X = 1\n", 12), 12);
    ::close(fifo);
    ASSERT_TRUE(process.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitCode(), 1) << errors.toStdString();
    for (const char* refused : {"out/a/x.cpp", "out/b/deep/c.cpp", "out/b/x.cpp"})
        EXPECT_TRUE(errors.contains(QStringLiteral("cannot write ") + QString::fromLatin1(refused) +
                                    QStringLiteral(": a component is a symbolic link")))
            << refused << ": " << errors.toStdString();
    EXPECT_EQ(
        QDir(path("outside")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
        QStringList({"x.cpp"}));
    EXPECT_EQ(readBytes(path("outside/x.cpp")), QByteArray("outside\n"));
    EXPECT_EQ(readBytes(path("out/b.moved/x.cpp")), sumOutput());
    EXPECT_EQ(readBytes(path("out/first.cpp")), QByteArray("X = 1;\n"));
}

// Two inputs whose outputs are one file through a link to their folder: the later is refused.
TEST_F(BatchTest, OneOutputForTwoInputsThroughAFolderLink) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("d")));
    copy("sum.f", "d/a.f");
    copy("solver.f", "d/a.F");
    ASSERT_TRUE(QFile::link(QStringLiteral("d"), path("l")));
    const BatchRun run = runBatch(root, {"-q", "d/a.f", "l/a.F"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: l/a.F: its output l/a.cpp is also the output of d/a.f; "
                             "nothing written\n"));
    EXPECT_EQ(readBytes(path("d/a.cpp")), sumOutput());
}

// A link to a file only its owner may read gives an output only its owner may read.
TEST_F(BatchTest, NewOutputsAreNoMoreReadableThanTheirInputs) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("private")));
    copy("sum.f", "private/secret.f");
    ASSERT_EQ(::chmod(raw("private/secret.f").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("private/secret.f"), path("src/cfg.f")));
    ASSERT_EQ(runShell(root, QStringLiteral("umask 022; \"$B\" -q src/cfg.f src/b/x.f")).exitCode,
              0);
    struct stat info;
    ASSERT_EQ(::stat(raw("src/cfg.cpp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(raw("src/b/x.cpp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // The same in f77cxx.
    ASSERT_EQ(runShell(root, QStringLiteral("umask 022; \"$F\" private/secret.f")).exitCode, 0);
    ASSERT_EQ(::stat(raw("private/secret.cpp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // An output written earlier, readable by all, whose input is then swapped for a link to the
    // private file: replaced with the private file's lines, it is readable only by its owner.
    copy("solver.f", "src/old.f");
    ASSERT_EQ(runShell(root, QStringLiteral("umask 022; \"$B\" -q src/old.f")).exitCode, 0);
    ASSERT_TRUE(QFile::remove(path("src/old.f")));
    ASSERT_TRUE(QFile::link(path("private/secret.f"), path("src/old.f")));
    ASSERT_EQ(runShell(root, QStringLiteral("umask 022; \"$B\" -q src/old.f")).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/old.cpp")), readBytes(path("private/secret.cpp")));
    ASSERT_EQ(::stat(raw("src/old.cpp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// Outputs far beyond their inputs (a small file of deeply nested loops) fail instead of filling
// the disk; the limit can be raised.
TEST_F(BatchTest, OutputsLargerThanTheLimitFail) {
    ASSERT_TRUE(writeBytes(path("deep.f"), nestedLoops(1000)));
    BatchRun run = runBatch(root, {"-q", "deep.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 1);
    const qint64 inputSize = QFileInfo(path("deep.f")).size();
    const QString limit = QString::number(inputSize * 16 + (1 << 20)) + QStringLiteral(" bytes");
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: deep.f: output larger than ") + limit + u'\n');
    EXPECT_FALSE(QFile::exists(path("deep.cpp")));
    EXPECT_EQ(hiddenFiles(), QStringList());
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), sumOutput());
    for (const QStringList& options : {QStringList{"--stdout"}, QStringList{"--dry-run"},
                                       QStringList{"--max-output-size", "1M"}}) {
        run = runBatch(root, QStringList{"-q"} + options + QStringList{"deep.f"});
        EXPECT_EQ(run.exitCode, 1) << options.join(u' ').toStdString();
        EXPECT_TRUE(run.standardError.contains(QStringLiteral("output larger than")));
    }
    EXPECT_EQ(runBatch(root, {"-q", "--max-output-size", "10M", "deep.f"}).exitCode, 0);
    EXPECT_GT(QFileInfo(path("deep.cpp")).size(), 2 << 20);
    // f77cxx has the same limit.
    ASSERT_TRUE(writeBytes(path("deep2.f"), nestedLoops(1000)));
    run = runTool(QStringLiteral(F77CXX_PROGRAM), root, {"deep2.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("File IO error during deep2.f")));
    EXPECT_FALSE(QFile::exists(path("deep2.cpp")));
}

// A signal the program's own write causes is no reason to die: a closed pipe on standard output
// is a failed write (status 1, with a message), a file size limit fails that one output; no
// temporary file is left behind either way.
TEST_F(BatchTest, OwnWritesIntoClosedPipesAndPastTheSizeLimitFailCleanly) {
    ASSERT_TRUE(writeBytes(path("deep.f"), nestedLoops(300)));
    BatchRun run = runShell(
        root, QStringLiteral("(\"$B\" --stdout deep.f; echo \"status $?\" >&2) | head -c 10 "
                             ">/dev/null"));
    EXPECT_TRUE(run.standardError.endsWith(
        QStringLiteral("f77cxx-batch: standard output: Broken pipe\nstatus 1\n")))
        << run.standardError.toStdString();
    run = runShell(root, QStringLiteral("\"$B\" src 2>&1 | head -c 1 > /dev/null"));
    EXPECT_EQ(hiddenFiles(), QStringList());
    run = runShell(root, QStringLiteral("ulimit -f 8; \"$B\" -q deep.f src/b/x.f"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: deep.f: cannot write ./deep.cpp: File too large\n"));
    EXPECT_FALSE(QFile::exists(path("deep.cpp")));
    EXPECT_EQ(hiddenFiles(), QStringList());
}

// Settings files: a FIFO is refused without waiting (both programs went on waiting for a
// writer), and the bytes of the file reach the terminal escaped.
TEST_F(BatchTest, SettingsFileFifoAndControlBytes) {
    ASSERT_EQ(::mkfifo(raw("convert.info").c_str(), 0644), 0);
    BatchRun run = runBatch(root, {"-q", "--stdout", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError,
              QStringLiteral("Info file: cannot read convert.info: not a regular file\n"));
    EXPECT_EQ(run.standardOutput, sumOutput());
    run = runTool(QStringLiteral(F77CXX_PROGRAM), root, {"src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardError.contains(
        QStringLiteral("Info file: cannot read convert.info: not a regular file")));
    run = runBatch(root, {"-q", "--info", "convert.info", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: convert.info: the settings file "
                                                "cannot be read: not a regular file\n"));

    ASSERT_TRUE(QFile::remove(path("convert.info")));
    ASSERT_TRUE(writeBytes(path("convert.info"), "Evil\x1b[2J = \x07x\nFileHeader = \x1b]0;t\n"));
    run = runBatch(root, {"-q", "--stdout", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError,
              QStringLiteral("Ignoring info file command Evil\\x1b[2J = \\x07x\n"
                             "Info file: no terminator line \"\\x1b]0;t\" for FileHeader\n"));
}

// Out of memory fails that one file, and the run goes on (it ended the whole run with an
// abort before). The address space is limited far below what the large input needs.
TEST_F(BatchTest, OutOfMemoryFailsThatFileAlone) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer cannot run in a limited address space";
#endif
    const QByteArray line = "      X = Y + Z * 2.0 - W / 3.0\n";
    ASSERT_TRUE(writeBytes(path("big.f"), line.repeated(120 * 1024 * 1024 / line.size())));
    const BatchRun run =
        runShell(root, QStringLiteral("ulimit -v 140000; \"$B\" -q -j 2 big.f src/b/x.f"));
    QFile::remove(path("big.f"));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: big.f: out of memory\n"));
    EXPECT_FALSE(QFile::exists(path("big.cpp")));
    EXPECT_EQ(readBytes(path("src/b/x.cpp")), sumOutput());
    EXPECT_EQ(hiddenFiles(), QStringList());
}
