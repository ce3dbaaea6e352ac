// SPDX-License-Identifier: MIT
// f77cxx-batch end to end: the same bytes as f77cxx, output trees, workers, clobbering,
// unchanged outputs, standard streams, settings, options and exit statuses.
#include "batchTestSupport.h"

namespace {

TEST_F(BatchTest, OutputsEqualWhatTheDesktopProgramWrites) {
    const BatchRun run = runBatch(root, {"-q", "src"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(run.standardError, QString());
    for (const char* input : {"src/a/x.f", "src/b/x.f", "src/b/deep/c.F", "src/p.h"}) {
        // Cuts at the first dot of the whole path, so src/b/deep/c.F becomes src/b/deep/c.cpp. An
        // input with a dot in a folder name would need another way to find its output.
        const QString output =
            QString::fromLatin1(input).section(u'.', 0, 0) + QStringLiteral(".cpp");
        const QByteArray batchBytes = readBytes(root + u'/' + output);
        // Without this check, two empty results would compare equal and the test would pass with
        // nothing converted.
        ASSERT_FALSE(batchBytes.isEmpty()) << input;
        // The batch program's output is removed first, so the bytes read afterwards can only be
        // those f77cxx wrote.
        QFile::remove(root + u'/' + output);
        ASSERT_EQ(
            runTool(QStringLiteral(F77CXX_PROGRAM), root, {QString::fromLatin1(input)}).exitCode,
            0);
        EXPECT_EQ(readBytes(root + u'/' + output), batchBytes) << input;
    }
    EXPECT_FALSE(QFile::exists(path("src/notes.cpp")));
}

// src/a/x.f and other/a/x.f both map to out/a/x.cpp. The earlier input on the command line keeps
// the name, the later one is refused with a message, and the remaining files are still written;
// the status is 1 for the one that failed.
TEST_F(BatchTest, OutputDirectoryKeepsRelativePathsAndRefusesCollisions) {
    const BatchRun run = runBatch(root, {"-q", "-o", "out", "src", "other"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(filesUnder("out"), QStringList({"a/x.cpp", "b/deep/c.cpp", "b/x.cpp", "p.cpp"}));
    EXPECT_EQ(
        run.standardError,
        QStringLiteral("f77cxx-batch: other/a/x.f: its output out/a/x.cpp is also the output of "
                       "src/a/x.f; nothing written\n"));
    EXPECT_EQ(readBytes(path("out/a/x.cpp")),
              readBytes(testDataPath(QStringLiteral("solver.cpp"))));
    EXPECT_EQ(readBytes(path("out/b/x.cpp")), readBytes(testDataPath(QStringLiteral("sum.cpp"))));
}

// The inputs mix a folder, a missing name and a file that src already contains, so successes, an
// error and a repeated input all have to come out in the same order with one worker and with
// eight. Without -q the progress lines are compared too.
TEST_F(BatchTest, WorkerCountChangesNeitherOutputsNorMessages) {
    const BatchRun one = runBatch(root, {"-j", "1", "-o", "one", "src", "missing", "src/a/x.f"});
    const BatchRun eight =
        runBatch(root, {"-j", "8", "-o", "eight", "src", "missing", "src/a/x.f"});
    EXPECT_EQ(one.exitCode, 1);
    EXPECT_EQ(eight.exitCode, 1);
    // The output folder is the one intended difference between the two runs, so its name is evened
    // out before the messages are compared.
    EXPECT_EQ(QString(one.standardError).replace(QStringLiteral("one/"), QStringLiteral("eight/")),
              eight.standardError);
    EXPECT_TRUE(one.standardError.contains(
        QStringLiteral("f77cxx-batch: missing: No such file or directory\n")));
    // The total of 6 is made up of the four sources under src, the missing name and src/a/x.f
    // given again.
    EXPECT_TRUE(one.standardError.startsWith(QStringLiteral("[1/6] src/a/x.f\n")));
    EXPECT_EQ(filesUnder("one"), filesUnder("eight"));
    for (const QString& file : filesUnder("one"))
        EXPECT_EQ(readBytes(root + QStringLiteral("/one/") + file),
                  readBytes(root + QStringLiteral("/eight/") + file));
}

TEST_F(BatchTest, NoClobberAndDryRunLeaveFilesAlone) {
    ASSERT_TRUE(writeBytes(path("src/a/x.cpp"), "earlier\n"));
    BatchRun run = runBatch(root, {"-q", "-n", "src/a/x.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    // The notice appears in spite of -q, and an output left alone does not count as a failure: the
    // status stays 0.
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: src/a/x.f: src/a/x.cpp exists, left alone\n"));
    EXPECT_EQ(readBytes(path("src/a/x.cpp")), QByteArray("earlier\n"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));

    // Writing these two folders into one output folder ends with 1 because of the shared a/x.cpp;
    // the dry run ends with 0 and does not even create dry.
    run = runBatch(root, {"-q", "--dry-run", "-o", "dry", "src", "other"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_FALSE(QFile::exists(path("dry")));
    EXPECT_FALSE(QFile::exists(path("other/a/x.cpp")));
}

// An output that already holds the new bytes is left alone (file and time stamps), so make
// rebuilds nothing; any difference, before, inside or after the first chunk of about 1 MB,
// rewrites it; --force-write rewrites it anyway. The earlier bytes are planted by hand, so they
// no longer match the record of what was written: --overwrite lets the compare decide (without
// it they are kept, see HandFinishedOutputsAreKept). The deep nest's output is a hundred times
// its input, beyond the default output limit.
TEST_F(BatchTest, UnchangedOutputsAreLeftAloneAndChangedOnesRewritten) {
    ASSERT_TRUE(writeBytes(path("deep.f"), nestedLoops(1000)));
    const QStringList common = {"-q", "--overwrite", "--max-output-size", "1G"};
    // A first run produces the reference bytes; the cases below plant exact or altered copies of
    // them as the earlier output.
    ASSERT_EQ(runBatch(root, common + QStringList{"deep.f", "src/b/x.f"}).exitCode, 0);
    const QByteArray small = readBytes(path("src/b/x.cpp"));
    const QByteArray large = readBytes(path("deep.cpp"));
    // More than 2 MiB, so a change near the end lies well past the first chunk and a compare that
    // stopped there would miss it.
    ASSERT_GT(large.size(), 2 << 20);
    // Works on its own copy and always yields a different byte: an x becomes y, anything else
    // becomes x.
    const auto changedAt = [](QByteArray bytes, qsizetype at) {
        bytes[at] = bytes[at] == 'x' ? 'y' : 'x';
        return bytes;
    };
    // earlier is planted at output before the run, and keptAsItWas tells whether the file must
    // survive untouched. The shortened large case holds 1048581 bytes, five more than 1 MiB, so
    // its end falls just behind that boundary.
    struct Case {
        const char* name;
        const char* output;
        QByteArray earlier;
        QStringList options;
        bool keptAsItWas;
    } cases[] = {
        {"same bytes", "src/b/x.cpp", small, {}, true},
        {"same large bytes", "deep.cpp", large, {}, true},
        {"same bytes, --force-write", "src/b/x.cpp", small, {"--force-write"}, false},
        {"one more byte", "src/b/x.cpp", small + "\n", {}, false},
        {"one byte less", "src/b/x.cpp", small.left(small.size() - 1), {}, false},
        {"empty", "src/b/x.cpp", QByteArray(), {}, false},
        {"first byte changed", "src/b/x.cpp", changedAt(small, 0), {}, false},
        {"changed after the first chunk",
         "deep.cpp",
         changedAt(large, large.size() - 3),
         {},
         false},
        {"large, shorter", "deep.cpp", large.left((1 << 20) + 5), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = raw(c.output);
        ASSERT_TRUE(writeBytes(path(c.output), c.earlier));
        // An unusual mode, so that a rewrite which fell back to default permissions would show:
        // 0640 must hold for kept and rewritten files alike.
        ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
        // A time far in the past, which no write during the test could produce. It is set after
        // the planting, since writing the file would move its time stamp to now.
        const struct timespec past[2] = {{1000000000, 0}, {1000000000, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, output.c_str(), past, 0), 0);
        struct stat before;
        ASSERT_EQ(::stat(output.c_str(), &before), 0);
        const BatchRun run =
            runBatch(root, common + c.options + QStringList{"deep.f", "src/b/x.f"});
        EXPECT_EQ(run.exitCode, 0) << run.standardError.toStdString();
        EXPECT_EQ(run.standardError, QString());
        // The first letter is enough to tell the outputs apart: deep.cpp starts with d,
        // src/b/x.cpp with s. Whatever was planted, the new bytes must be there in the end.
        EXPECT_EQ(readBytes(path(c.output)), QByteArray(c.output[0] == 'd' ? large : small));
        struct stat after;
        ASSERT_EQ(::stat(output.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode & 0777, 0640u);
        // A replaced file shows a new inode, a file written in place a new time stamp. Only when
        // both are unchanged does it count as kept, so either way of rewriting is noticed.
        EXPECT_EQ(after.st_ino == before.st_ino && after.st_mtim.tv_sec == 1000000000,
                  c.keptAsItWas);
        EXPECT_EQ(hiddenFiles(), QStringList());
    }
}

TEST_F(BatchTest, StandardOutputAndStandardInput) {
    const QByteArray expected = readBytes(testDataPath(QStringLiteral("sum.cpp")));
    BatchRun run = runBatch(root, {"--stdout", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, expected);
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));

    // A lone - reads the source from standard input and sends the result to standard output
    // without --stdout being given.
    run = runBatch(root, {"-"}, readBytes(testDataPath(QStringLiteral("sum.f"))));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.standardOutput, expected);

    // A folder is refused together with --stdout as a usage error, before any byte is printed.
    run = runBatch(root, {"--stdout", "src"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardOutput.isEmpty());
}

TEST_F(BatchTest, SettingsFileChoices) {
    // convert.info in the working folder is picked up without being named, --info puts another
    // file in its place, and --no-info goes back to the built-in prefix. Label 10 shows which one
    // won: HERE10, THERE10 or cont10.
    ASSERT_TRUE(writeBytes(path("convert.info"), "GotoLabel = \"HERE\"\n"));
    ASSERT_TRUE(writeBytes(path("other.info"), "GotoLabel = \"THERE\"\n"));
    EXPECT_TRUE(runBatch(root, {"--stdout", "src/b/x.f"}).standardOutput.contains("HERE10:"));
    EXPECT_TRUE(runBatch(root, {"--stdout", "--info", "other.info", "src/b/x.f"})
                    .standardOutput.contains("THERE10:"));
    EXPECT_TRUE(
        runBatch(root, {"--stdout", "--no-info", "src/b/x.f"}).standardOutput.contains("cont10:"));
    // A settings file that was asked for but is absent stops the run with 2, unlike a missing
    // input, which costs only that input and gives 1.
    EXPECT_EQ(runBatch(root, {"--info", "absent.info", "src"}).exitCode, 2);
}

TEST_F(BatchTest, UsageErrorsHelpAndVersion) {
    // An unknown option, no input at all, worker counts of zero and of no number, two options that
    // contradict each other, and standard input mixed with a named input.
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
    // A folder at the output's path makes the write fail whatever rights the tests run with, root
    // included.
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("src/a/x.cpp")));
    const BatchRun run = runBatch(root, {"-q", "src/a/x.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(
        run.standardError,
        QStringLiteral("f77cxx-batch: src/a/x.f: cannot write src/a/x.cpp: Is a directory\n"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));

    // Replacing the suffix of self.cpp gives self.cpp again, so the output would land on its own
    // input. The run must fail and leave the source as it was.
    ASSERT_TRUE(writeBytes(path("self.cpp"), "      X = 1\n"));
    EXPECT_EQ(runBatch(root, {"-q", "self.cpp"}).exitCode, 1);
    EXPECT_EQ(readBytes(path("self.cpp")), QByteArray("      X = 1\n"));
}

// The setting reaches both programs: the settings file for f77cxx, --structured for the batch
// program, which overrides a settings file that says 0.
TEST(StructuredPrograms, SettingsFileAndOption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray source = "      REAL FUNCTION F(X)\n      IF (X .LT. 0) RETURN\n      END\n";
    // RETURN inside a function becomes return F, since FORTRAN hands back the value held under the
    // function's name.
    const QByteArray expected = "float F( X )\n{\n  if ( X < 0 ) return F;\n}\n";
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("f.f")), source));
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("convert.info")), "StructuredBlocks = 1\n"));
    QProcess converter;
    converter.setWorkingDirectory(dir.path());
    // No option is passed, so StructuredBlocks can reach f77cxx only through convert.info in the
    // working folder.
    converter.start(QStringLiteral(F77CXX_PROGRAM), {QStringLiteral("f.f")});
    ASSERT_TRUE(converter.waitForFinished(30000));
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("f.cpp"))), expected);

    // The file now says the opposite, so the structured result below can come only from the
    // option.
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("convert.info")), "StructuredBlocks = 0\n"));
    QProcess batch;
    batch.setWorkingDirectory(dir.path());
    batch.start(
        QStringLiteral(F77CXX_BATCH_PROGRAM),
        {QStringLiteral("--structured"), QStringLiteral("--stdout"), QStringLiteral("f.f")});
    ASSERT_TRUE(batch.waitForFinished(30000));
    EXPECT_EQ(batch.readAllStandardOutput(), expected);

    QProcess help;
    help.start(QStringLiteral(F77CXX_BATCH_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_TRUE(help.readAllStandardOutput().contains("--structured"));
}

// CxxForms reaches both programs the same way: the settings file for f77cxx, --cxx-forms for the
// batch program over a settings file that says 0; with the key off the forms stay FORTRAN.
TEST(CxxFormsPrograms, SettingsFileAndOption) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Fixed form: the label 10 sits within the first five columns and the statement starts in
    // column seven. One line covers three forms: a label, a power and a double precision constant.
    const QByteArray source = "   10 X = Y**2 + 1.0D0\n";
    const QByteArray withForms = "cont10: ;\nX = std::pow( Y, 2 ) + 1.0e0;\n";
    const QByteArray without = "cont10:\nX = Y**2 + 1.0D0;\n";
    ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("f.f")), source));
    // The order matters: the round with 0 comes last and leaves that settings file in place for
    // the batch run below, which has to override it. The two results differ, so an f.cpp left from
    // the first round would fail the second.
    for (const auto& [info, expected] :
         {std::pair{"CxxForms = 1\n", withForms}, std::pair{"CxxForms = 0\n", without}}) {
        ASSERT_TRUE(writeBytes(dir.filePath(QStringLiteral("convert.info")), info));
        QProcess converter;
        converter.setWorkingDirectory(dir.path());
        converter.start(QStringLiteral(F77CXX_PROGRAM), {QStringLiteral("f.f")});
        ASSERT_TRUE(converter.waitForFinished(30000));
        EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("f.cpp"))), expected) << info;
    }

    QProcess batch;
    batch.setWorkingDirectory(dir.path());
    batch.start(QStringLiteral(F77CXX_BATCH_PROGRAM),
                {QStringLiteral("--cxx-forms"), QStringLiteral("--stdout"), QStringLiteral("f.f")});
    ASSERT_TRUE(batch.waitForFinished(30000));
    EXPECT_EQ(batch.readAllStandardOutput(), withForms);

    QProcess help;
    help.start(QStringLiteral(F77CXX_BATCH_PROGRAM), {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(30000));
    EXPECT_TRUE(help.readAllStandardOutput().contains("--cxx-forms"));
}

} // namespace
