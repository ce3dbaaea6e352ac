// SPDX-License-Identifier: MIT
// f77cxx-batch --html: the review folder it writes, what it refuses before converting, and that
// the outputs are the same bytes with or without it.
#include "batchTestSupport.h"

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Page names follow the paths below the folder given on the command line and keep the source's own
// suffix: with src as the input, src/b/deep/c.F gives files/b/deep/c.F.html.
TEST_F(BatchTest, ReviewHasAnIndexAndAPagePerFile) {
    const BatchRun run = runBatch(root, {"-q", "-o", "out", "--html", "review", "src"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_EQ(filesUnder("review"),
              QStringList({"files/a/x.f.html", "files/b/deep/c.F.html", "files/b/x.f.html",
                           "files/p.h.html", "index.html", "review.css"}));
    const QByteArray index = readBytes(path("review/index.html"));
    for (const char* link :
         {"files/a/x.f.html", "files/b/deep/c.F.html", "files/b/x.f.html", "files/p.h.html"})
        EXPECT_TRUE(index.contains(QByteArray("<a href=\"") + link + "\">")) << link;
    const QByteArray page = readBytes(path("review/files/b/x.f.html"));
    EXPECT_TRUE(page.contains("<link rel=\"stylesheet\" href=\"../../review.css\">"));
    EXPECT_TRUE(page.contains("<a href=\"../../index.html\">"));
    EXPECT_EQ(hiddenFiles(), QStringList());
}

TEST_F(BatchTest, ReviewChangesNoOutputByte) {
    ASSERT_EQ(runBatch(root, {"-q", "-o", "plain", "src", "other/a/x.f"}).exitCode, 0);
    ASSERT_EQ(
        runBatch(root, {"-q", "-o", "reviewed", "--html", "review", "src", "other/a/x.f"}).exitCode,
        0);
    // The lists are compared first because the loop walks only plain: an extra file in reviewed
    // would otherwise pass unnoticed.
    EXPECT_EQ(filesUnder("plain"), filesUnder("reviewed"));
    for (const QString& file : filesUnder("plain"))
        EXPECT_EQ(readBytes(root + QStringLiteral("/plain/") + file),
                  readBytes(root + QStringLiteral("/reviewed/") + file))
            << file.toStdString();
}

TEST_F(BatchTest, ReviewWithDryRunWritesOnlyTheReview) {
    const BatchRun run =
        runBatch(root, {"-q", "--dry-run", "--structured", "--html", "review", "src/b/x.f"});
    ASSERT_EQ(run.exitCode, 0) << run.standardError.toStdString();
    EXPECT_FALSE(QFile::exists(path("src/b/x.cpp")));
    // A file named directly gets its page straight under files, without its folders: src/b/x.f
    // gives files/x.f.html here, but files/b/x.f.html when src is the input.
    EXPECT_EQ(filesUnder("review"), QStringList({"files/x.f.html", "index.html", "review.css"}));
    // Written again over the earlier review.
    EXPECT_EQ(runBatch(root, {"-q", "--dry-run", "--html", "review", "src/b/x.f"}).exitCode, 0);
}

// Covers a folder with foreign contents and a plain file standing where the folder should go. Both
// are usage errors, status 2, and must keep what they hold.
TEST_F(BatchTest, ReviewFolderOfSomethingElseIsRefusedBeforeConverting) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("notes")));
    ASSERT_TRUE(writeBytes(path("notes/todo.txt"), "mine\n"));
    ASSERT_TRUE(writeBytes(path("file"), "mine\n"));
    for (const char* folder : {"notes", "file"}) {
        // Run without --dry-run on purpose: only then does the absence of src/b/x.cpp show that
        // the refusal came before the conversion.
        const BatchRun run = runBatch(root, {"-q", "--html", folder, "src/b/x.f"});
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.standardError, QStringLiteral("f77cxx-batch: review folder %1 exists and "
                                                    "is not a review\n")
                                         .arg(QString::fromLatin1(folder)));
        EXPECT_FALSE(QFile::exists(path("src/b/x.cpp"))) << folder;
    }
    EXPECT_EQ(filesUnder("notes"), QStringList({"todo.txt"}));
    EXPECT_EQ(readBytes(path("file")), QByteArray("mine\n"));
}

// A review needs a folder name and outputs that go to files, so --stdout, standard input and an
// empty name each end with 2, and no review folder is left behind.
TEST_F(BatchTest, ReviewOptionErrors) {
    for (const QStringList& arguments :
         {QStringList{"--html", "review", "--stdout", "src/b/x.f"},
          QStringList{"--html", "review", "-"}, QStringList{"--html", "", "src/b/x.f"}}) {
        const BatchRun run = runBatch(root, arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(QFile::exists(path("review")));
    }
    EXPECT_TRUE(runBatch(root, {"--help"}).standardOutput.contains("--html <DIR>"));
}

TEST_F(BatchTest, ReviewListsFailedFilesAndNeverWritesThroughALink) {
    // The target does not exist, so the walk over src meets a link that leads nowhere. It must be
    // reported and listed, while the other files go on.
    ASSERT_EQ(::symlink("nowhere.f", raw("src/gone.f").c_str()), 0);
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("review/files")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("elsewhere")));
    // An earlier review whose folder of pages holds a link planted to another folder.
    ASSERT_EQ(runBatch(root, {"-q", "--dry-run", "--html", "review", "src/p.h"}).exitCode, 0);
    // The page of src/b/x.f belongs at files/b/x.f.html, so following this link would put it into
    // elsewhere. The link is planted after the first run, which has made review a folder that the
    // second run accepts.
    ASSERT_EQ(::symlink(raw("elsewhere").c_str(), raw("review/files/b").c_str()), 0);
    const BatchRun run = runBatch(root, {"-q", "--dry-run", "--html", "review", "src"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.standardError.contains(
        QStringLiteral("f77cxx-batch: src/gone.f: dangling symbolic link\n")));
    // The message is matched only up to the colon; the system's reason after it is left open.
    EXPECT_TRUE(run.standardError.contains(
        QStringLiteral("f77cxx-batch: src/b/x.f: cannot write its review page b/x.f.html: ")));
    EXPECT_EQ(filesUnder("elsewhere"), QStringList());
    // The index is written even though the run ends with 1, and it has to account for all three
    // outcomes: a failed input, an input without a page, and a linked page.
    const QByteArray index = readBytes(path("review/index.html"));
    EXPECT_TRUE(index.contains("<tr><td>src/gone.f</td><td class=\"reason\">dangling symbolic "
                               "link</td></tr>"));
    // A file whose page could not be written has a row without a link.
    EXPECT_TRUE(index.contains("<tr><td>src/b/x.f</td>"));
    EXPECT_TRUE(index.contains("<a href=\"files/a/x.f.html\">src/a/x.f</a>"));
}

// A page shows the input's lines: a link to a file only its owner may read gives a page only
// its owner may read, in every mode that writes pages.
TEST_F(BatchTest, ReviewPagesAreNoMoreReadableThanTheirInputs) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("private")));
    copy("sum.f", "private/secret.f");
    // The mode is set on the target, and the input is then named through the link src/cfg.f, so
    // the page has to take its limit from the file behind the link.
    ASSERT_EQ(::chmod(raw("private/secret.f").c_str(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("private/secret.f"), path("src/cfg.f")));
    // The command already has -q, so the first round is an ordinary run. It leaves the outputs in
    // place, which means the --no-clobber round finds them there and must still write pages with
    // the right modes.
    for (const char* mode : {"-q", "--dry-run", "--no-clobber"}) {
        // Each round starts without a review, so the modes checked below come from pages created
        // in that round and not from earlier ones.
        ASSERT_TRUE(QDir(path("review")).removeRecursively());
        // A shell is used to fix the umask: 0666 without the bits of 022 is 0644, whatever umask
        // the tests themselves run under.
        const BatchRun run = runShell(
            root, QStringLiteral("umask 022; \"$B\" -q %1 --html review src/cfg.f src/b/x.f")
                      .arg(QString::fromLatin1(mode)));
        ASSERT_EQ(run.exitCode, 0) << mode << run.standardError.toStdString();
        struct stat info;
        ASSERT_EQ(::stat(raw("review/files/cfg.f.html").c_str(), &info), 0) << mode;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << mode;
        ASSERT_EQ(::stat(raw("review/files/x.f.html").c_str(), &info), 0) << mode;
        EXPECT_EQ(info.st_mode & 0777, 0644u) << mode;
        ASSERT_EQ(::stat(raw("review/index.html").c_str(), &info), 0) << mode;
        EXPECT_EQ(info.st_mode & 0777, 0644u) << mode;
    }
}

// The record stands in front of the output's sink: an output past its limit still stops the
// pass, and the file is listed as failed.
TEST_F(BatchTest, ReviewOfAnOutputPastItsLimit) {
    // The limit counts the bytes produced, not the bytes stored, so a dry run has to fail at 100
    // bytes just as a writing run does.
    for (const char* mode : {"--dry-run", "--force-write"}) {
        const BatchRun run = runBatch(
            root, {"-q", mode, "--max-output-size", "100", "--html", "review", "src/b/x.f"});
        EXPECT_EQ(run.exitCode, 1) << mode;
        EXPECT_TRUE(readBytes(path("review/index.html"))
                        .contains("<tr><td>src/b/x.f</td><td class=\"reason\">output larger than "
                                  "100 bytes</td></tr>"))
            << mode;
    }
}

} // namespace
