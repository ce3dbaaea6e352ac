// SPDX-License-Identifier: MIT
// The report of what is left to finish by hand: its counts, the blocks the source left open,
// and its file checked like an output.
#include "batchTestSupport.h"
#include "emit/conversionPass.h"

namespace {

// The mode on, every other setting at its default.
ConversionOptions structuredOptions() {
    ConversionOptions options;
    options.StructuredBlocks = 1;
    return options;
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

// The report file never replaces an input or an output, is refused before anything
// is converted, is written through a temporary file, and a write error is an error.
TEST_F(BatchTest, ReportIsCheckedLikeAnOutput) {
    const QByteArray source = readBytes(path("src/a/x.f"));
    // An input is no earlier report: refused as such, before its being an input is looked at.
    BatchRun run = runBatch(root, {"-q", "--report", "src/a/x.f", "src/a/x.f", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: report path src/a/x.f exists and is "
                                                "not a report\n"));
    EXPECT_EQ(readBytes(path("src/a/x.f")), source);
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));

    run = runBatch(root, {"-q", "--report", "./src/b/../b/x.cpp", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("would replace the output src/b/x.cpp")));
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));

    // The same file through a link, and a link as the report.
    ASSERT_TRUE(QFile::link(path("src/a/x.f"), path("alias.md")));
    EXPECT_EQ(runBatch(root, {"-q", "--report", "alias.md", "src/a/x.f"}).exitCode, 2);
    ASSERT_TRUE(writeBytes(path("outside.txt"), "keep\n"));
    ASSERT_TRUE(QFile::link(path("outside.txt"), path("link.md")));
    run = runBatch(root, {"-q", "--report", "link.md", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.standardError.contains(QStringLiteral("output is a symbolic link")));
    EXPECT_EQ(readBytes(path("outside.txt")), QByteArray("keep\n"));
    EXPECT_EQ(readBytes(path("src/a/x.f")), source);

    // Nothing lost: a report elsewhere is written, and the outputs with it.
    run = runBatch(root, {"-q", "--report", "report.md", "src/b/x.f"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(readBytes(path("report.md")).startsWith("# f77cxx-batch report"));
    EXPECT_TRUE(QFile::exists(path("src/b/x.cpp")));
    EXPECT_EQ(hiddenFiles(), QStringList());

    // A report that cannot be written fails the run after the conversion.
    run = runBatch(root, {"-q", "--report", "absent/report.md", "src/a/x.f"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.standardError,
              QStringLiteral("f77cxx-batch: absent/report.md: cannot write the report: No such "
                             "file or directory\n"));
    EXPECT_TRUE(QFile::exists(path("src/a/x.cpp")));
}

TEST(BatchReport, CountsPerKindAndLine) {
    std::vector<ReportEntry> entries = {{"a|b.f",
                                         {{3, StatementKind::Write, false},
                                          {4, StatementKind::Other, true},
                                          {9, StatementKind::Write, false}},
                                         {}},
                                        {"c.f", {{1, StatementKind::Other, true}}, {}}};
    const QString report = QString::fromStdString(batchReport(entries, BlockMode::Counted));
    EXPECT_TRUE(report.contains(QStringLiteral("| a\\|b.f | 3 | 2 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Write | 2 | 3, 9 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| Other | 2 | 0 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("2 files, 4 statements, 2 kept as `//`.")));
    EXPECT_TRUE(report.contains(QStringLiteral("1 statement, 0 kept as `//`.")));
}

TEST(StructuredReport, RecordsEveryBlockTheSourceLeftOpen) {
    ConversionOptions options = structuredOptions();
    const std::string text = "      SUBROUTINE A\n"
                             "      IF (X) THEN\n"
                             "      DO 10 I = 1, N\n"
                             "      END\n"
                             "      SUBROUTINE B\n"
                             "      FUNCTION C(X)\n"
                             "      DO WHILE (X)\n";
    ListSink sink;
    std::vector<StatementRecord> records;
    std::vector<ForcedClose> closes;
    ASSERT_TRUE(convertText(text, options, sink, &records, &closes));
    ASSERT_EQ(closes.size(), 5u);
    const struct {
        BlockType type;
        std::int64_t opened;
        std::int64_t closed;
        CloseCause cause;
    } expected[] = {{BlockType::Do, 3, 4, CloseCause::End},
                    {BlockType::If, 2, 4, CloseCause::End},
                    {BlockType::Unit, 5, 6, CloseCause::NewUnit},
                    {BlockType::DoWhile, 7, 7, CloseCause::EndOfFile},
                    {BlockType::Unit, 6, 7, CloseCause::EndOfFile}};
    for (std::size_t i = 0; i < closes.size(); ++i) {
        EXPECT_EQ(closes[i].type, expected[i].type) << i;
        EXPECT_EQ(closes[i].openedAt, expected[i].opened) << i;
        EXPECT_EQ(closes[i].closedAt, expected[i].closed) << i;
        EXPECT_EQ(closes[i].cause, expected[i].cause) << i;
    }
    const QString report =
        QString::fromStdString(batchReport({{"x.f", records, closes}}, BlockMode::Structured));
    EXPECT_TRUE(report.contains(QStringLiteral("| DO | 3 | END | 4 |"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("| unit | 5 | a new unit | 6 |")));
    EXPECT_TRUE(report.contains(QStringLiteral("| DO WHILE | 7 | the end of the file | 7 |")));
    EXPECT_TRUE(report.contains(QStringLiteral(
        "5 blocks closed by END, a new unit or the end of the file; by END: 2; by a new unit: 1; "
        "by the end of the file: 2.")));
}

} // namespace
