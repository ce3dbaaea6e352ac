// Realism: every file of the LAPACK corpus converts in memory, the same way every time.
#include "engine/conversionPass.h"
#include "testSupport.h"

#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QStringList corpusFiles() {
    QStringList files;
    const QString folder = corpusFolder();
    if (folder.isEmpty())
        return files;
    QDirIterator it(folder, {"*.f", "*.F"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

TEST(Corpus, EveryFileConvertsAndConvertsAlike) {
    SettingsGuard guard;
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    EXPECT_GT(files.size(), 2000);
    qsizetype lines = 0;
    for (const QString& file : files) {
        const QString text = QString::fromLatin1(readBytes(file));
        ByteSink first;
        std::vector<StatementRecord> records;
        ASSERT_TRUE(convertText(text, first, &records)) << file.toStdString();
        ByteSink second;
        ASSERT_TRUE(convertText(text, second));
        ASSERT_EQ(first.bytes, second.bytes) << file.toStdString();
        // Every line that holds anything comes out somewhere: no output is shorter than the
        // statements it records.
        EXPECT_GE(first.bytes.count('\n'), qsizetype(records.size())) << file.toStdString();
        lines += splitSourceLines(text).size();
    }
    EXPECT_GT(lines, 900000);
}

} // namespace
