// SPDX-License-Identifier: MIT
// The review pages: alignment by statement, escaping of every byte, the file page and the
// index, the output spool and the review folder on disk.
#include "app/batch/review/htmlText.h"
#include "app/batch/review/outputSpool.h"
#include "app/batch/review/reviewAlignment.h"
#include "app/batch/review/reviewFolder.h"
#include "app/batch/review/reviewIndex.h"
#include "app/batch/review/reviewPage.h"
#include "app/batch/review/reviewRun.h"
#include "app/batch/review/reviewStyle.h"
#include "emit/conversionPass.h"
#include "source/sourceLines.h"

#include "testFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A record as the pass leaves it: the source line of every output line, and the statements.
LineOrigins originsOf(std::int64_t sourceLines, const std::vector<std::int64_t>& sourceOfOutput,
                      const std::vector<std::int64_t>& statementStarts,
                      const std::vector<std::int64_t>& keptLines = {}) {
    LineOrigins origins;
    origins.sourceLines = sourceLines;
    for (std::int64_t source : sourceOfOutput)
        origins.addOutputLine(source);
    origins.statementStarts = statementStarts;
    origins.keptLines = keptLines;
    return origins;
}

std::string rowsText(const std::vector<ReviewRow>& rows) {
    std::string text;
    for (const ReviewRow& row : rows) {
        text += "f" + std::to_string(row.firstSource) + "-" + std::to_string(row.lastSource) +
                " c" + std::to_string(row.firstOutput) + "-" + std::to_string(row.lastOutput);
        if (row.writtenLater != 0)
            text += " later c" + std::to_string(row.writtenLater);
        text += "\n";
    }
    return text;
}

TEST(ReviewAlignment, RowsHoldEachStatementBesideItsOutput) {
    struct Case {
        const char* name;
        LineOrigins origins;
        const char* rows;
    };
    const Case cases[] = {
        // X = A + / $ B / END: the continuation line shares its statement's row.
        {"continuation lines", originsOf(3, {1, 3}, {1, 3}), "f1-2 c1-1\nf3-3 c2-2\n"},
        // Two comment lines and a statement: "/*", "**", "**" and the "*/" that the statement
        // writes before itself.
        {"comment block", originsOf(3, {1, 1, 2, 3, 3}, {1, 3}), "f1-2 c1-3\nf3-3 c4-5\n"},
        // DO 10 / body / 10 CONTINUE: the label line and the closing brace go with the
        // CONTINUE.
        {"DO closed by a label", originsOf(3, {1, 1, 2, 3, 3}, {1, 2, 3}),
         "f1-1 c1-2\nf2-2 c3-3\nf3-3 c4-5\n"},
        // SUBROUTINE / INTEGER / REAL / N = 1: the declarations are written before N = 1,
        // between empty lines of no source line, and nothing came between: each stands beside
        // its statement.
        {"pending declarations", originsOf(4, {1, 1, 0, 2, 3, 0, 4}, {1, 2, 3, 4}),
         "f1-1 c1-3\nf2-2 c4-4\nf3-3 c5-6\nf4-4 c7-7\n"},
        // SUBROUTINE / INTEGER N / C note / REAL X / N = 1: the comment block is written first,
        // so INTEGER's line comes after it; its row points there, and the line says where from.
        {"pending declarations written later",
         originsOf(5, {1, 1, 3, 3, 3, 0, 2, 4, 0, 5}, {1, 2, 3, 4, 5}),
         "f1-1 c1-2\nf2-2 c0-0 later c7\nf3-3 c3-6\nf0-0 c7-7\nf4-4 c8-9\nf5-5 c10-10\n"},
        // FileHeader lines come before any statement.
        {"header lines", originsOf(1, {0, 0, 1}, {1}), "f0-0 c1-2\nf1-1 c3-3\n"},
        // A statement that writes nothing (a withheld one, a dropped blank) still has its row.
        {"statements without output", originsOf(4, {1, 4}, {1, 2, 3, 4}),
         "f1-1 c1-1\nf2-2 c0-0\nf3-3 c0-0\nf4-4 c2-2\n"},
        // Declarations still pending at the end of the file are written there.
        {"declarations at the end", originsOf(2, {0, 1, 2, 0}, {1, 2}),
         "f0-0 c1-1\nf1-1 c2-2\nf2-2 c3-4\n"},
        {"empty file", originsOf(0, {}, {}), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rowsText(alignReviewRows(c.origins)), c.rows) << c.name;
}

// The rows of a conversion as text: each row's source lines ("F") and output lines ("C"), a
// row of its own beginning with "--", with "later N" where a statement's line went further on.
std::string alignedText(const std::string& source) {
    ListSink sink;
    LineOrigins origins;
    convertText(source, ConversionOptions(), sink, nullptr, nullptr, &origins);
    const std::vector<std::string_view> lines = splitSourceLines(source);
    std::string text;
    for (const ReviewRow& row : alignReviewRows(origins)) {
        text += "--";
        if (row.writtenLater != 0)
            text += " later " + std::to_string(row.writtenLater);
        text += "\n";
        for (std::int64_t s = row.firstSource; s != 0 && s <= row.lastSource; ++s)
            text += "F " + std::string(lines[std::size_t(s - 1)]) + "\n";
        for (std::int64_t o = row.firstOutput; o != 0 && o <= row.lastOutput; ++o)
            text += "C " + sink.lines[std::size_t(o - 1)] + "\n";
    }
    for (std::int64_t kept : origins.keptLines)
        text += "kept " + std::to_string(kept) + "\n";
    return text;
}

TEST(ReviewAlignment, TheRecordOfThePassAlignsByStatement) {
    struct Case {
        const char* name;
        const char* source;
        std::string rows;
    };
    const Case cases[] = {
        {"a statement with continuation lines", "      X = A +\n     $    B\n      END\n",
         "--\nF       X = A +\nF      $    B\nC X = A + B;\n--\nF       END\nC }\n"},
        {"a comment block", "C     first\nC     second\n      X = 1\n",
         "--\nF C     first\nF C     second\nC /*\nC **    first\nC **    second\nC */\n"
         "--\nF       X = 1\nC X = 1;\n"},
        {"a comment between a statement and its continuation",
         "      CALL F(A,\nC     between\n     $  B)\n      Y = 2\n",
         "--\nF       CALL F(A,\nF C     between\nF      $  B)\nC F( A, B );\nC /*\n"
         "C **    between\nC */\n--\nF       Y = 2\nC Y = 2;\n"},
        {"a DO closed by a label", "      DO 10 I = 1, N\n         S = S + I\n   10 CONTINUE\n",
         "--\nF       DO 10 I = 1, N\nC for ( I = 0; I < N; I++ )\nC {\n"
         "--\nF          S = S + I\nC   S = S + I;\n--\nF    10 CONTINUE\nC cont10:\nC }\n"},
        {"pending declarations beside their statements",
         "      SUBROUTINE S(N)\n      INTEGER N\n      N = 1\n",
         "--\nF       SUBROUTINE S(N)\nC S( N )\nC {\n--\nF       INTEGER N\nC \nC int    N;\n"
         "C \n--\nF       N = 1\nC   N = 1;\n"},
        {"pending declarations written later",
         "      SUBROUTINE S(N)\n      INTEGER N\nC     a note\n      REAL X\n      X = N\n",
         "--\nF       SUBROUTINE S(N)\nC S( N )\nC {\n-- later 6\nF       INTEGER N\n"
         "--\nF C     a note\nC /*\nC **    a note\nC */\n--\nC \nC int    N;\n"
         "--\nF       REAL X\nC float  X;\nC \n--\nF       X = N\nC   X = N;\n"},
        // PARAMETER takes N out of the pending declarations; X stays pending past it and
        // is written at the next executable statement, beside no statement of its own.
        {"a declaration taken out by PARAMETER",
         "      SUBROUTINE S\n      INTEGER N\n      REAL X\n      PARAMETER (N = 3)\n"
         "      INTEGER K\n      X = 1\n",
         "--\nF       SUBROUTINE S\nC S()\nC {\n--\nF       INTEGER N\n-- later 5\nF       REAL X\n"
         "--\nF       PARAMETER (N = 3)\nC #define  N" +
             std::string(33, ' ') +
             "( 3 )\n"
             "C   //PARAMETER ( N = 3 )\n--\nC \nC float  X;\n--\nF       INTEGER K\nC int    K;\n"
             "C \n--\nF       X = 1\nC   X = 1;\nkept 4\n"},
        {"a statement kept as //", "      WRITE(*,*) X\n      END\n",
         "--\nF       WRITE(*,*) X\nC //WRITE( *, * ) X\n--\nF       END\nC }\nkept 1\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alignedText(c.source), c.rows) << c.name;
}

TEST(ReviewAlignment, EveryLineIsInExactlyOneRowInOrder) {
    // An uneven record: lines of earlier statements scattered after later ones.
    const LineOrigins origins =
        originsOf(9, {0, 2, 1, 3, 3, 0, 2, 5, 9, 4, 7, 7, 0, 1}, {1, 3, 4, 7, 9});
    std::int64_t nextSource = 1;
    std::int64_t nextOutput = 1;
    for (const ReviewRow& row : alignReviewRows(origins)) {
        if (row.firstSource != 0) {
            EXPECT_EQ(row.firstSource, nextSource);
            nextSource = row.lastSource + 1;
        }
        if (row.firstOutput != 0) {
            EXPECT_EQ(row.firstOutput, nextOutput);
            nextOutput = row.lastOutput + 1;
        }
    }
    EXPECT_EQ(nextSource, 10);
    EXPECT_EQ(nextOutput, 15);
}

TEST(ReviewEscaping, TextShowsEveryByteAndMakesNoMarkup) {
    struct Case {
        std::string text;
        std::string html;
    };
    std::string high;
    for (int b = 0x80; b <= 0xff; ++b)
        high += char(b);
    const Case cases[] = {
        {"C <script>alert(1)</script>", "C &lt;script&gt;alert(1)&lt;/script&gt;"},
        {"X = '&amp;' // \"q\"", "X = &#39;&amp;amp;&#39; // &quot;q&quot;"},
        // Bytes 0x80-0xFF stand for themselves in a page of ISO-8859-1.
        {high, high},
        // A tab is kept; other control bytes, which a browser would drop or read as line ends,
        // show as their control pictures.
        {std::string("a\tb\rc\0d\x1b\x7f", 9), "a\tb&#x240D;c&#x2400;d&#x241B;&#x2421;"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string out = "<";
        appendHtmlText(out, c.text);
        EXPECT_EQ(out, "<" + c.html) << c.text;
    }
}

TEST(ReviewEscaping, NamesAndLinks) {
    struct Case {
        std::string name;
        std::string text;
        std::string href;
    };
    const Case cases[] = {
        {"src/a.f", "src/a.f", "src/a.f"},
        {"<b>&\"x'.f", "&lt;b&gt;&amp;&quot;x&#39;.f", "%3Cb%3E%26%22x%27.f"},
        // Valid UTF-8 reads as its characters; other bytes as \xHH, as in the messages.
        {"caf\xc3\xa9.f", "caf&#xE9;.f", "caf%C3%A9.f"},
        {"bad\xff\x01.f", "bad\\xff\\x01.f", "bad%FF%01.f"},
        // Nothing in a name can start a scheme, a query or a fragment.
        {"javascript:x?#.f", "javascript:x?#.f", "javascript%3Ax%3F%23.f"},
        {"a b.f", "a b.f", "a%20b.f"},
    };
    for (const Case& c : cases) {
        std::string text;
        appendHtmlName(text, c.name);
        EXPECT_EQ(text, c.text) << c.name;
        std::string href;
        appendHrefPath(href, c.name);
        EXPECT_EQ(href, c.href) << c.name;
    }
}

class VectorLines : public ReviewOutputLines {
  public:
    explicit VectorLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool next(std::string_view& line) override {
        if (next_ >= lines_.size())
            return false;
        line = lines_[next_++];
        return true;
    }

  private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

std::string pageOf(const std::vector<std::string_view>& source, const LineOrigins& origins,
                   const std::vector<std::string>& output,
                   const std::vector<ReviewRepair>& repairs = {}, std::string_view path = "a.f") {
    std::string page;
    HtmlStream out([&](const char* data, std::size_t size) {
        page.append(data, size);
        return true;
    });
    VectorLines lines(output);
    EXPECT_TRUE(writeReviewPage({path, source, origins, repairs, "../"}, lines, out));
    return page;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST(ReviewPage, SourceTextNeverBecomesMarkup) {
    const std::vector<std::string_view> source = {"C <script>alert('x')</script> &amp;",
                                                  "      X = '\xe9\xff<'", "      END"};
    const LineOrigins origins = originsOf(3, {1, 1, 1, 2, 3}, {1, 2, 3});
    const std::string page =
        pageOf(source, origins,
               {"/*", "** <script>alert('x')</script> &amp;", "*/", "X = \"\xe9\xff<\";", "}"}, {},
               "<i>.f");
    EXPECT_EQ(occurrences(page, "<script"), 0u);
    EXPECT_EQ(occurrences(page, "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp;amp;"), 2u);
    EXPECT_EQ(occurrences(page, "X = &#39;\xe9\xff&lt;&#39;"), 1u);
    EXPECT_EQ(occurrences(page, "&lt;i&gt;.f"), 2u); // title and heading
    EXPECT_EQ(occurrences(page, "<i>"), 0u);
    EXPECT_EQ(page.rfind(std::string(reviewHeadStart()), 0), 0u);
}

TEST(ReviewPage, EveryLineHasOneAnchorAndMarksAreListed) {
    // SUBROUTINE S / INTEGER N / C note / WRITE(*,*) N / END; the WRITE is kept as "//", and
    // with structured blocks the END closed a DO that the source left open at line 4.
    const std::vector<std::string_view> source = {"      SUBROUTINE S", "      INTEGER N",
                                                  "C     note", "      WRITE(*,*) N", "      END"};
    const LineOrigins origins =
        originsOf(5, {1, 1, 3, 3, 3, 0, 2, 0, 4, 5, 5}, {1, 2, 3, 4, 5}, {9});
    const std::vector<std::string> output = {
        "S()", "{", "/*", "**     note", "*/", "", "int N;", "", "  //WRITE( *, * ) N", "  }", "}"};
    const std::string page = pageOf(source, origins, output, {{4, 5, "DO", "END"}});
    for (int line = 1; line <= 5; ++line)
        EXPECT_EQ(occurrences(page, "id=f" + std::to_string(line) + ">"), 1u) << line;
    for (int line = 1; line <= 11; ++line)
        EXPECT_EQ(occurrences(page, "id=c" + std::to_string(line) + ">"), 1u) << line;
    EXPECT_EQ(occurrences(page, "<tr class=\"kept\">"), 1u);
    EXPECT_EQ(occurrences(page, "<tr class=\"fixed\">"), 1u);
    EXPECT_EQ(occurrences(page, "<i class=k id=c9>"), 1u);
    // The list at the top links the kept row and both ends of the repaired block.
    const std::size_t todoStart = page.find("<div class=\"todo\">");
    ASSERT_NE(todoStart, std::string::npos);
    const std::string todo = page.substr(todoStart, page.find("</div>") - todoStart);
    EXPECT_NE(todo.find("line <a href=\"#f4\">4</a>"), std::string::npos);
    EXPECT_NE(todo.find("DO block opened at line <a href=\"#f4\">4</a>, closed by END at line "
                        "<a href=\"#f5\">5</a>"),
              std::string::npos);
    // The declaration's row says where it went; the lines written there say where from.
    EXPECT_NE(page.find("written at line <a href=\"#c7\">7</a>"), std::string::npos);
    EXPECT_NE(page.find("written here for line <a href=\"#f2\">2</a>"), std::string::npos);
}

TEST(ReviewPage, AFileWithNothingToFinishHasNoList) {
    const std::vector<std::string_view> source = {"      X = 1"};
    const std::string page = pageOf(source, originsOf(1, {1}, {1}), {"X = 1;"});
    EXPECT_EQ(page.find("class=\"todo\""), std::string::npos);
    EXPECT_NE(page.find("<i id=c1>1</i>X = 1;</td>"), std::string::npos);
}

std::string indexOf(const std::vector<ReviewIndexEntry>& entries) {
    std::string page;
    HtmlStream out([&](const char* data, std::size_t size) {
        page.append(data, size);
        return true;
    });
    ReviewRun run;
    run.settings = {{"EndOfStatement", ";"}, {"GotoLabel", "<cont>"}};
    run.date = "2026-12-21 18:00";
    EXPECT_TRUE(writeReviewIndex(run, entries, out));
    return page;
}

TEST(ReviewIndex, FailedFirstThenMostLeftToFinish) {
    std::vector<ReviewIndexEntry> entries(5);
    entries[0] = {"src/done.f", "done.f.html", "", 10, 12, 0, 0};
    entries[1] = {"src/much.f", "much.f.html", "", 100, 120, 30, 2};
    entries[2] = {"src/bad.f", "", "cannot read: Permission denied", 0, 0, 0, 0};
    entries[3] = {"src/some.f", "some.f.html", "", 50, 60, 5, 0};
    entries[4] = {"src/<x>&.f", "<x>&.f.html", "", 5, 5, 0, 1};
    const std::string page = indexOf(entries);
    const auto at = [&](const std::string& text) { return page.find(text); };
    ASSERT_NE(at("src/bad.f"), std::string::npos);
    EXPECT_LT(at("src/bad.f"), at("src/much.f"));
    EXPECT_LT(at("src/much.f"), at("src/some.f"));
    EXPECT_LT(at("src/some.f"), at("src/&lt;x&gt;&amp;.f"));
    EXPECT_LT(at("src/&lt;x&gt;&amp;.f"), at("src/done.f"));
    EXPECT_NE(at("cannot read: Permission denied"), std::string::npos);
    EXPECT_NE(at("<a href=\"files/%3Cx%3E%26.f.html\">src/&lt;x&gt;&amp;.f</a>"),
              std::string::npos);
    // 32 of 120 output lines left: the bar shows 26.7%, rounded up.
    EXPECT_NE(at("<span style=\"width:26.7%\"></span></span>32</td>"), std::string::npos);
    EXPECT_NE(at("<span style=\"width:0.0%\"></span></span>0</td>"), std::string::npos);
    EXPECT_NE(at("<td>&lt;cont&gt;</td>"), std::string::npos);
    EXPECT_NE(at("2026-12-21 18:00"), std::string::npos);
    // Totals over the files that converted.
    EXPECT_NE(at("<th>Input lines</th><td>165</td>"), std::string::npos);
    EXPECT_NE(at("<th>Lines kept as //</th><td>35</td>"), std::string::npos);
    EXPECT_NE(at("<th>Repaired blocks</th><td>3</td>"), std::string::npos);
    EXPECT_EQ(occurrences(page, "<script>"), 1u); // the sort script, nothing else
}

TEST(ReviewIndex, SettingsListTheLaterModesOnlyWhenOn) {
    const auto names = [](const ConversionOptions& options) {
        std::vector<std::string> out;
        for (const auto& row : reviewSettings(options))
            out.push_back(row.first);
        return out;
    };
    const std::vector<std::string> plain = {"EndOfStatement",   "GotoLabel",    "IndentString",
                                            "IndentLength",     "AutoDecIndex", "MaxLineLength",
                                            "StructuredBlocks", "FileHeader",   "ProgramHeader"};
    EXPECT_EQ(names(ConversionOptions()), plain);
    ConversionOptions typed;
    typed.CxxForms = 1;
    typed.TypedUnits = 2;
    std::vector<std::string> withModes = plain;
    withModes.insert(withModes.begin() + 7, {"CxxForms", "TypedUnits"});
    EXPECT_EQ(names(typed), withModes);
    EXPECT_EQ(reviewSettings(typed)[8].second, "2");
}

TEST(OutputSpool, GivesBackTheLinesFromMemoryOrFile) {
    TemporaryFolder dir;
    ASSERT_TRUE(dir.valid());
    const std::string text = "first\n\nthird line\n" + std::string(3000, 'x') + "\nlast";
    for (std::size_t limit : {std::size_t(1) << 20, std::size_t(7)}) {
        OutputSpool spool(dir.path(), limit);
        for (std::size_t at = 0; at < text.size(); at += 5)
            ASSERT_TRUE(spool.write(text.data() + at, std::min<std::size_t>(5, text.size() - at)));
        ASSERT_TRUE(spool.rewind());
        std::string back;
        std::string_view line;
        while (spool.next(line))
            back.append(line).append("\n");
        EXPECT_EQ(back, text + "\n") << limit;
    }
    // Nothing is left in the folder.
    EXPECT_EQ(dir.names(), std::vector<std::string>());
}

class ReviewFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.valid());
        root = dir.path();
    }
    std::string path(const std::string& relative) const { return root + "/" + relative; }
    bool write(const std::string& folder, const std::string& name, std::string* reason) {
        return writeReviewFile(
            folder, name,
            [](HtmlStream& out) {
                writeReviewHeadStart(out);
                out.raw("x</title></head></html>\n");
                return out.finish();
            },
            reason);
    }
    TemporaryFolder dir;
    std::string root;
};

TEST_F(ReviewFolderTest, OnlyAnEmptyFolderOrAnEarlierReviewIsUsable) {
    const std::string review = path("review");
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::Missing);
    std::string reason;
    ASSERT_TRUE(prepareReviewFolder(review, &reason)) << reason;
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::Usable); // an empty files/ alone
    ASSERT_EQ(::rmdir(path("review/files").c_str()), 0);
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::Usable); // empty
    ASSERT_TRUE(prepareReviewFolder(review, &reason));
    ASSERT_TRUE(write(review, "index.html", &reason)) << reason;
    ASSERT_TRUE(write(review, "files/sub/a.f.html", &reason)) << reason;
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::Usable);
    // Pages without the index that names them a review: someone else's files.
    ASSERT_EQ(::rename(path("review/index.html").c_str(), path("index.html").c_str()), 0);
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::NotAReview);
    ASSERT_EQ(::rename(path("index.html").c_str(), path("review/index.html").c_str()), 0);

    // Anything else in it, an index of another kind, a link or a plain file: refused.
    ASSERT_TRUE(write(review, "notes.html", &reason));
    EXPECT_EQ(reviewFolderState(review), ReviewFolderState::NotAReview);
    ASSERT_EQ(::unlink(path("review/notes.html").c_str()), 0);
    ASSERT_EQ(::symlink("review", path("link").c_str()), 0);
    EXPECT_EQ(reviewFolderState(path("link")), ReviewFolderState::NotAReview);
    const int file = ::open(path("plain").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
    EXPECT_EQ(reviewFolderState(path("plain")), ReviewFolderState::NotAReview);
    ASSERT_EQ(::mkdir(path("other").c_str(), 0777), 0);
    ASSERT_EQ(::rename(path("plain").c_str(), path("other/index.html").c_str()), 0);
    EXPECT_EQ(reviewFolderState(path("other")), ReviewFolderState::NotAReview);
}

TEST_F(ReviewFolderTest, WritesNeverThroughALink) {
    const std::string review = path("review");
    std::string reason;
    ASSERT_TRUE(prepareReviewFolder(review, &reason));
    ASSERT_EQ(::mkdir(path("elsewhere").c_str(), 0777), 0);
    ASSERT_EQ(::symlink(path("elsewhere").c_str(), path("review/files/sub").c_str()), 0);
    EXPECT_FALSE(write(review, "files/sub/a.f.html", &reason));
    ASSERT_EQ(::symlink(path("elsewhere/target.html").c_str(), path("review/files/b.html").c_str()),
              0);
    EXPECT_FALSE(write(review, "files/b.html", &reason));
    EXPECT_EQ(reason, "output is a symbolic link");
    EXPECT_EQ(filesIn(path("elsewhere")), std::vector<std::string>());
}

TEST(ReviewPageNames, StayInsideTheFolderAndNeverCollide) {
    EXPECT_EQ(reviewPageNames({"a.f", "sub/b.f", "a.f", "a.f", "../x/./y.f", "/abs//z.f", ""}),
              (std::vector<std::string>{"a.f.html", "sub/b.f.html", "a.f~2.html", "a.f~3.html",
                                        "_../x/_./y.f.html", "abs/z.f.html", "input.html"}));
    EXPECT_EQ(reviewRootHref("a.f.html"), "../");
    EXPECT_EQ(reviewRootHref("sub/deep/a.f.html"), "../../../");
}

} // namespace
