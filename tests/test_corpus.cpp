// Realism: every file of the LAPACK corpus converts in memory, the same way every time.
#include "analysis/classifyLine.h"
#include "engine/conversionPass.h"
#include "engine/statementRules.h"
#include "testSupport.h"

#include <QSet>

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

// The converted form of every ordinary declaration of the input (one not followed by
// PARAMETER), built the way the declaration rule builds it from the joined statement.
QStringList expectedDeclarations(const std::vector<QStringView>& lines) {
    QStringList expected;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QString text;
        QString label;
        bool continuation = false;
        if (classifyLine(lines[i].toString(), text, label, continuation) !=
                StatementKind::Declaration ||
            continuation)
            continue;
        for (std::size_t j = i + 1; j < lines.size(); ++j) {
            QString more;
            QString moreLabel;
            bool moreContinuation = false;
            if (classifyLine(lines[j].toString(), more, moreLabel, moreContinuation) ==
                StatementKind::Comment)
                continue;
            if (!moreContinuation)
                break;
            text += u' ' + more;
        }
        PassState state;
        state.sourceLines = lines;
        state.current = qsizetype(i);
        state.currentKind = StatementKind::Declaration;
        state.statementText = text;
        declarationRule(state);
        if (state.withheld)
            expected.append(state.pendingDeclarations.last());
    }
    return expected;
}

TEST(Corpus, NoDeclarationIsLost) {
    SettingsGuard guard;
    const QStringList files = corpusFiles();
    if (files.isEmpty())
        GTEST_SKIP() << "the LAPACK corpus could not be fetched (corpus/get-lapack failed)";
    qsizetype declarations = 0;
    for (const QString& file : files) {
        const QString text = QString::fromLatin1(readBytes(file));
        ListSink output;
        ASSERT_TRUE(convertText(text, output)) << file.toStdString();
        const QSet<QString> written(output.lines.begin(), output.lines.end());
        for (const QString& declaration : expectedDeclarations(splitSourceLines(text))) {
            ++declarations;
            EXPECT_TRUE(written.contains(declaration))
                << file.toStdString() << ": " << declaration.toStdString();
        }
    }
    EXPECT_GT(declarations, 10000);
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
