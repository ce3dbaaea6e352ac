// SPDX-License-Identifier: MIT
// The review of a small tree as a browser shows it: headless Chromium loads the index and a file
// page, runs the sort script without a console error, and builds no element from source text.
// Skipped when chromium is not installed. With F77CXX_REVIEW_SCREENSHOTS naming a folder, the
// same run takes the screenshots of the README there.
#include "testSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

struct Browser {
    QString program;
    QString dom;
    QString log;
    bool ok = false;
};

// Runs chromium headless on one page with a profile of its own, nothing fetched from anywhere.
Browser runChromium(const QString& program, const QString& page, const QStringList& extra) {
    QTemporaryDir profile;
    QStringList arguments = {QStringLiteral("--headless"),
                             QStringLiteral("--disable-gpu"),
                             QStringLiteral("--no-first-run"),
                             QStringLiteral("--disable-background-networking"),
                             QStringLiteral("--disable-component-update"),
                             QStringLiteral("--disable-sync"),
                             QStringLiteral("--enable-logging=stderr"),
                             QStringLiteral("--v=0"),
                             QStringLiteral("--user-data-dir=") + profile.path()};
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << extra << QUrl::fromLocalFile(page).toString(QUrl::FullyEncoded);
    QProcess process;
    process.start(program, arguments);
    Browser result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.dom = QString::fromUtf8(process.readAllStandardOutput());
    result.log = QString::fromUtf8(process.readAllStandardError());
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return result;
}

QStringList consoleLines(const QString& log) {
    QStringList lines;
    for (const QString& line : log.split(u'\n')) {
        if (line.contains(QStringLiteral(":CONSOLE")))
            lines << line;
    }
    return lines;
}

// The names of the elements in a serialized DOM; text is serialized with "<" as "&lt;", so
// every "<name" is an element.
QSet<QString> elementNames(const QString& dom) {
    QSet<QString> names;
    static const QRegularExpression tag(QStringLiteral("<([A-Za-z][A-Za-z0-9-]*)"));
    for (auto it = tag.globalMatch(dom); it.hasNext();)
        names.insert(it.next().captured(1).toLower());
    return names;
}

QStringList captures(const QString& text, const QString& pattern) {
    QStringList found;
    const QRegularExpression expression(pattern);
    for (auto it = expression.globalMatch(text); it.hasNext();)
        found << it.next().captured(1);
    return found;
}

class ReviewBrowser : public ::testing::Test {
  protected:
    void SetUp() override {
        chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
        if (chromium.isEmpty())
            GTEST_SKIP() << "chromium is not installed";
        ASSERT_TRUE(dir.isValid());
        review = dir.path() + QStringLiteral("/review");
        QProcess batch;
        batch.setWorkingDirectory(QStringLiteral(F77CXX_TEST_DATA));
        batch.start(QStringLiteral(F77CXX_BATCH_PROGRAM),
                    {QStringLiteral("--structured"), QStringLiteral("--dry-run"),
                     QStringLiteral("-q"), QStringLiteral("--html"), review,
                     QStringLiteral("review")});
        ASSERT_TRUE(batch.waitForFinished(60000));
        ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    }
    QString chromium;
    QTemporaryDir dir;
    QString review;
};

TEST_F(ReviewBrowser, IndexAndFilePageLoadAsTheyShould) {
    const QString screenshots = qEnvironmentVariable("F77CXX_REVIEW_SCREENSHOTS");

    const Browser index = runChromium(chromium, review + QStringLiteral("/index.html"),
                                      {QStringLiteral("--dump-dom")});
    ASSERT_TRUE(index.ok) << index.log.toStdString();
    EXPECT_EQ(consoleLines(index.log), QStringList());
    // One row per file, the most to finish first, each linking a page that exists.
    const QString body = index.dom.section(QStringLiteral("id=\"files\""), 1);
    const QStringList links = captures(body, QStringLiteral("<a href=\"(files/[^\"]*)\""));
    EXPECT_EQ(links, (QStringList{QStringLiteral("files/lib/unclosed.f.html"),
                                  QStringLiteral("files/scale.f.html"),
                                  QStringLiteral("files/lib/copy%26%3Cpaste%3E.f.html")}));
    for (const QString& link : links)
        EXPECT_TRUE(QFile::exists(review + u'/' + QUrl::fromPercentEncoding(link.toUtf8())))
            << link.toStdString();
    EXPECT_TRUE(body.contains(QStringLiteral(">review/lib/copy&amp;&lt;paste&gt;.f</a>")));
    // The sort script ran: it made the headings reachable by keyboard.
    EXPECT_EQ(captures(body, QStringLiteral("<th (tabindex=\"0\")")).size(), 6);

    const QString scalePage = review + QStringLiteral("/files/scale.f.html");
    const Browser page = runChromium(chromium, scalePage, {QStringLiteral("--dump-dom")});
    ASSERT_TRUE(page.ok) << page.log.toStdString();
    EXPECT_EQ(consoleLines(page.log), QStringList());
    const QSet<QString> allowed = {
        QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("meta"),
        QStringLiteral("title"), QStringLiteral("link"),  QStringLiteral("body"),
        QStringLiteral("p"),     QStringLiteral("a"),     QStringLiteral("h1"),
        QStringLiteral("h2"),    QStringLiteral("div"),   QStringLiteral("ul"),
        QStringLiteral("li"),    QStringLiteral("code"),  QStringLiteral("table"),
        QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tr"),
        QStringLiteral("th"),    QStringLiteral("td"),    QStringLiteral("i"),
        QStringLiteral("span")};
    EXPECT_EQ(elementNames(page.dom) - allowed, QSet<QString>());
    // The comment's markup is text, in the source and in the output column, and the bytes of
    // ISO-8859-1 read as their characters.
    EXPECT_EQ(page.dom.count(QStringLiteral("&lt;script&gt;alert(\"x\")&lt;/script&gt; &amp;amp; "
                                            "&lt;b&gt;bold&lt;/b&gt;")),
              2);
    EXPECT_EQ(page.dom.count(QString::fromUtf8("Caf\u00e9 na\u00efve \u00ff")), 2);
    EXPECT_EQ(page.dom.count(QStringLiteral("&lt;i&gt;scaling&lt;/i&gt;")), 2);
    // Every source line and every output line has its anchor, and every link within the page
    // leads to one.
    const QStringList ids = captures(page.dom, QStringLiteral(" id=\"([fc][0-9]+)\""));
    for (int line = 1; line <= 13; ++line)
        EXPECT_EQ(ids.count(QStringLiteral("f%1").arg(line)), 1) << line;
    EXPECT_TRUE(ids.contains(QStringLiteral("c1")));
    for (const QString& target : captures(page.dom, QStringLiteral("href=\"#([^\"]*)\"")))
        EXPECT_TRUE(ids.contains(target)) << target.toStdString();
    // The WRITE kept as "//" is marked and listed.
    EXPECT_EQ(page.dom.count(QStringLiteral("<tr class=\"kept\">")), 1);
    EXPECT_TRUE(page.dom.contains(QStringLiteral("<a href=\"#f8\">8</a>")));

    if (!screenshots.isEmpty()) {
        QDir().mkpath(screenshots);
        for (const auto& [target, shot] :
             {std::pair{review + QStringLiteral("/index.html"), QStringLiteral("review-index.png")},
              std::pair{scalePage, QStringLiteral("review-file.png")}}) {
            const Browser taken = runChromium(
                chromium, target,
                {QStringLiteral("--hide-scrollbars"), QStringLiteral("--window-size=1100,760"),
                 QStringLiteral("--screenshot=") + screenshots + u'/' + shot});
            EXPECT_TRUE(taken.ok) << taken.log.toStdString();
        }
    }
}

} // namespace
