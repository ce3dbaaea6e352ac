// f77cxx-batch end to end: the same bytes as f77cxx, output trees, options, messages, exit
// statuses and the report.
#include "app/batchReport.h"
#include "testSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the batch converter as a child process on a small source tree and checks the bytes it
// writes, its messages and its exit status. The fixture builds the tree afresh in a temporary
// directory for each of its tests, and relative arguments resolve there because it is the child's
// working directory. Expected output comes from stored test data or from running the single-file
// program on the same input. Status 0 stands for success, 1 for a run in which some input failed,
// and 2 for a request rejected as a whole. The last test calls the report function directly, with
// no process or files.
struct BatchRun {
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
};

// Writes the input and then closes the channel, so a child that reads standard input sees its end
// instead of waiting. A child that does not start or exceeds 60 seconds leaves exitCode at -1, and
// a crash gives -2, so neither can pass for a status the tests expect.
BatchRun runTool(const QString& program, const QString& workingDirectory,
                 const QStringList& arguments, const QByteArray& input = QByteArray()) {
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    BatchRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.standardOutput = process.readAllStandardOutput();
    // Messages are decoded to text for comparison, while standard output stays raw bytes so that
    // converted files can be compared exactly.
    run.standardError = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

BatchRun runBatch(const QString& workingDirectory, const QStringList& arguments,
                  const QByteArray& input = QByteArray()) {
    return runTool(QStringLiteral(F77CXX_BATCH_PROGRAM), workingDirectory, arguments, input);
}

// The tree holds inputs with the extensions .f, .F and .h in nested folders, plus a text file that
// a folder scan has to pass over. src/a/x.f and other/a/x.f share the relative path a/x.f on
// purpose, so they collide under one output directory.
class BatchTest : public ::testing::Test {
  protected:
    // A failed assertion inside copy() returns only from copy(), but googletest skips the test
    // body after any fatal failure in SetUp.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        for (const char* folder : {"src/a", "src/b/deep", "other/a"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        copy("solver.f", "src/a/x.f");
        copy("sum.f", "src/b/x.f");
        copy("common.f", "src/b/deep/c.F");
        copy("parameter.f", "src/p.h");
        copy("sum.f", "other/a/x.f");
        ASSERT_TRUE(writeBytes(path("src/notes.txt"), "not FORTRAN\n"));
    }
    void copy(const char* data, const char* to) {
        ASSERT_TRUE(QFile::copy(testDataPath(QString::fromLatin1(data)), path(to)));
    }
    QString path(const char* relative) const { return root + u'/' + QString::fromLatin1(relative); }
    // Hidden files are listed too, so a stray dot file left in an output tree would break the
    // comparison. Sorting is needed because the directory iterator promises no order.
    QStringList filesUnder(const char* relative) const {
        QStringList files;
        QDirIterator it(path(relative), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(QDir(path(relative)).relativeFilePath(it.next()));
        files.sort();
        return files;
    }
    // Deletes the whole tree when the fixture is destroyed, so root is valid only as long as this
    // member lives.
    QTemporaryDir dir;
    QString root;
};

TEST_F(BatchTest, OutputsEqualWhatTheDesktopProgramWrites) {
    const BatchRun run = runBatch(root, {"-q", "src"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    for (const char* input : {"src/a/x.f", "src/b/x.f", "src/b/deep/c.F", "src/p.h"}) {
        // Cuts at the first dot of the whole path, so src/b/deep/c.F gives src/b/deep/c.cpp; a
        // folder name with a dot would break this.
        const QString output =
            QString::fromLatin1(input).section(u'.', 0, 0) + QStringLiteral(".cpp");
        const QByteArray batchBytes = readBytes(root + u'/' + output);
        ASSERT_FALSE(batchBytes.isEmpty()) << input;
        // Without this removal, the read below could find the batch output again and compare it
        // with itself.
        QFile::remove(root + u'/' + output);
        ASSERT_EQ(
            runTool(QStringLiteral(F77CXX_PROGRAM), root, {QString::fromLatin1(input)}).exitCode,
            0);
        EXPECT_EQ(readBytes(root + u'/' + output), batchBytes) << input;
    }
    EXPECT_FALSE(QFile::exists(path("src/notes.cpp")));
}

// Output paths are relative to the folder given as argument: src/a/x.f becomes out/a/x.cpp, and so
// would other/a/x.f. The first input keeps the path, the second is refused with status 1, and the
// remaining files are still written.
TEST_F(BatchTest, OutputDirectoryKeepsRelativePathsAndRefusesCollisions) {
    const BatchRun run = runBatch(root, {"-q", "-o", "out", "src", "other"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(filesUnder("out"), QStringList({"a/x.cpp", "b/deep/c.cpp", "b/x.cpp", "p.cpp"}));
    EXPECT_EQ(
        run.standardError,
        QStringLiteral("f77cxx-batch: other/a/x.f: its output out/a/x.cpp is also the output of "
                       "src/a/x.f; nothing written\n"));
    // The solver text, not the sum text, shows that the file from src won.
    EXPECT_EQ(readBytes(path("out/a/x.cpp")),
              readBytes(testDataPath(QStringLiteral("solver.cpp"))));
    EXPECT_EQ(readBytes(path("out/b/x.cpp")), readBytes(testDataPath(QStringLiteral("sum.cpp"))));
}

TEST_F(BatchTest, WorkerCountChangesNeitherOutputsNorMessages) {
    const BatchRun one = runBatch(root, {"-j", "1", "-o", "one", "src", "missing", "src/a/x.f"});
    const BatchRun eight =
        runBatch(root, {"-j", "8", "-o", "eight", "src", "missing", "src/a/x.f"});
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(eight.exitCode, 1);
    // Messages name the output directory, so that part is made equal first. The copy is needed
    // because replace() changes the string in place.
    EXPECT_EQ(QString(one.standardError).replace(QStringLiteral("one/"), QStringLiteral("eight/")),
              eight.standardError);
    EXPECT_TRUE(one.standardError.contains(
        QStringLiteral("f77cxx-batch: missing: No such file or directory\n")));
    // The total of 6 is the four convertible files under src, the missing path, and src/a/x.f
    // named a second time.
    EXPECT_TRUE(one.standardError.startsWith(QStringLiteral("[1/6] src/a/x.f\n")));
    EXPECT_EQ(filesUnder("one"), filesUnder("eight"));
    for (const QString& file : filesUnder("one"))
        EXPECT_EQ(readBytes(root + QStringLiteral("/one/") + file),
                  readBytes(root + QStringLiteral("/eight/") + file));
}

// Here -n means keeping existing outputs, not a dry run. A file left alone gets a message but
// still counts as success.
TEST_F(BatchTest, NoClobberAndDryRunLeaveFilesAlone) {
    ASSERT_TRUE(writeBytes(path("src/a/x.cpp"), "earlier\n"));
    BatchRun run = runBatch(root, {"-q", "-n", "src/a/x.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.f: src/a/x.cpp exists, left alone\n"));
    EXPECT_EQ(readBytes(path("src/a/x.cpp")), QByteArray("earlier\n"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));

    // The same two folders give status 1 when really written to one directory; the dry run is
    // expected to end with 0.
    run = runBatch(root, {"-q", "--dry-run", "-o", "dry", "src", "other"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(QFile::exists(path("dry")));
    EXPECT_FALSE(QFile::exists(path("other/a/x.cpp")));
}

TEST_F(BatchTest, StandardOutputAndStandardInput) {
    const QByteArray expected = readBytes(testDataPath(QStringLiteral("sum.cpp")));
    BatchRun run = runBatch(root, {"--stdout", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, expected);
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));

    // A lone "-" sends the result to standard output without --stdout.
    run = runBatch(root, {"-"}, readBytes(testDataPath(QStringLiteral("sum.f"))));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, expected);

    run = runBatch(root, {"--stdout", "src"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardOutput.isEmpty());
}

// convert.info in the working directory applies with no option given, --info replaces it, and
// --no-info falls back to the built-in label. The label is the prefix plus the statement number,
// so HERE and 10 give "HERE10:".
TEST_F(BatchTest, SettingsFileChoices) {
    ASSERT_TRUE(writeBytes(path("convert.info"), "GotoLabel = \"HERE\"\n"));
    ASSERT_TRUE(writeBytes(path("other.info"), "GotoLabel = \"THERE\"\n"));
    EXPECT_TRUE(runBatch(root, {"--stdout", "src/b/x.f"}).standardOutput.contains("HERE10:"));
    EXPECT_TRUE(runBatch(root, {"--stdout", "--info", "other.info", "src/b/x.f"})
                    .standardOutput.contains("THERE10:"));
    EXPECT_TRUE(
        runBatch(root, {"--stdout", "--no-info", "src/b/x.f"}).standardOutput.contains("cont10:"));
    // A settings file named explicitly has to exist, otherwise the run ends with the usage status
    // 2.
    EXPECT_EQ(runBatch(root, {"--info", "absent.info", "src"}).exitCode, 2);
}

TEST_F(BatchTest, UsageErrorsHelpAndVersion) {
    for (const QStringList& arguments :
         {QStringList({"--bogus", "src"}), QStringList(), QStringList({"-j", "0", "src"}),
          QStringList({"-j", "x", "src"}), QStringList({"--info", "a", "--no-info", "src"}),
          QStringList({"-", "src"})}) {
        const BatchRun run = runBatch(root, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.standardError.startsWith(QStringLiteral("f77cxx-batch: ")));
    }
    BatchRun run = runBatch(root, {"--help"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardOutput.contains("--output-dir"));
    run = runBatch(root, {"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.standardOutput.startsWith("f77cxx-batch "));
}

TEST_F(BatchTest, UnwritableOutputFailsThatFileOnly) {
    // A directory at the output path makes the write fail even for a privileged user, which file
    // permissions would not.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("src/a/x.cpp")));
    const BatchRun run = runBatch(root, {"-q", "src/a/x.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.f: cannot write src/a/x.cpp: Is a directory\n"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));

    // An input already named .cpp would be its own output, so it must fail and keep its bytes.
    ASSERT_TRUE(writeBytes(path("self.cpp"), "      X = 1\n"));
    EXPECT_EQ(runBatch(root, {"-q", "self.cpp"}).exitCode, 1);
    EXPECT_EQ(readBytes(path("self.cpp")), QByteArray("      X = 1\n"));
}

TEST_F(BatchTest, ReportCountsWhatWasKeptAsComments) {
    const BatchRun run = runBatch(root, {"-q", "--dry-run", "--report", "-", "src/a/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    const QString report = QString::fromUtf8(run.standardOutput);
    EXPECT_TRUE(report.contains(QStringLiteral("| src/a/x.f | 31 | 2 |"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("| Parameter | 1 | 6 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Continue | 1 | 15 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("1 file, 31 statements, 2 kept as `//`.")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Do | 2 | 0 |")));
}

TEST(BatchReport, CountsPerKindAndLine) {
    // Each record is line, kind and whether it was converted, so the two false entries are the
    // kept ones. The bar in the first name must come out escaped, or it would split the table
    // cell.
    std::vector<ReportEntry> entries = {{"a|b.f",
                                         {{3, StatementKind::Write, false},
                                          {4, StatementKind::Other, true},
                                          {9, StatementKind::Write, false}}},
                                        {"c.f", {{1, StatementKind::Other, true}}}};
    const QString report = QString::fromStdString(batchReport(entries));
    EXPECT_TRUE(report.contains(QStringLiteral("| a\\|b.f | 3 | 2 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Write | 2 | 3, 9 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Other | 2 | 0 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("2 files, 4 statements, 2 kept as `//`.")));
    EXPECT_TRUE(report.contains(QStringLiteral("1 statement, 0 kept as `//`.")));
}

} // namespace
