// SPDX-License-Identifier: MIT
// The typed mode in the batch program: the settings key and --typed, the tree's header and the
// runtime's copy at the root of every output tree, outputs converted with the tree of the whole
// run, and what --dry-run, --stdout, --no-clobber and hand-finished files do to them.
#include "batchTestSupport.h"

#include "convert/typed/treeHeader.h"
#include "convert/typed/unitScan.h"
#include "convert/typed/writeAnalysis.h"
#include "emit/conversionPass.h"

namespace {

// A unit that writes its argument, one that passes its own on (so its signature depends on the
// first file's unit) and a function in a tree of its own.
const QByteArray writer = "      SUBROUTINE SETONE( N )\n"
                          "      INTEGER N\n"
                          "      N = 1\n"
                          "      END\n";
const QByteArray caller = "      SUBROUTINE PASSON( M )\n"
                          "      INTEGER M\n"
                          "      CALL SETONE( M )\n"
                          "      END\n";
const QByteArray function = "      DOUBLE PRECISION FUNCTION TWICE( X )\n"
                            "      DOUBLE PRECISION X\n"
                            "      TWICE = 2.0D0*X\n"
                            "      END\n";

ConversionOptions typedOptions() {
    ConversionOptions options;
    options.TypedUnits = 1;
    return options;
}

// The tree a run makes of its inputs, as the run names them, in the order it takes them.
TypedTree treeOf(const std::vector<std::pair<std::string, QByteArray>>& inputs) {
    std::vector<TypedFile> files;
    for (const auto& [path, bytes] : inputs)
        files.push_back({path, scanTypedUnits(bytes.toStdString(), typedOptions())});
    return buildTypedTree(std::move(files));
}

// What the pass writes for input number index of the tree.
QByteArray typedOutput(const TypedTree& tree, std::size_t index, const QByteArray& bytes) {
    ByteSink sink;
    const TypedInput typed{tree, tree.files[index]};
    EXPECT_TRUE(
        convertText(bytes.toStdString(), typedOptions(), sink, nullptr, nullptr, nullptr, &typed));
    return QByteArray::fromStdString(sink.bytes);
}

QByteArray plainOutput(const QByteArray& bytes) {
    ByteSink sink;
    EXPECT_TRUE(convertText(bytes.toStdString(), ConversionOptions(), sink));
    return QByteArray::fromStdString(sink.bytes);
}

QByteArray runtimeSource() {
    return readBytes(QStringLiteral(F77CXX_RUNTIME_HEADER));
}

class TypedBatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        for (const char* folder : {"src/sub", "other"})
            ASSERT_TRUE(QDir(root).mkpath(QString::fromLatin1(folder)));
        ASSERT_TRUE(writeBytes(path("src/a.f"), writer));
        ASSERT_TRUE(writeBytes(path("src/sub/b.f"), caller));
        ASSERT_TRUE(writeBytes(path("other/c.f"), function));
        ASSERT_FALSE(runtimeSource().isEmpty());
    }
    QString path(const char* relative) const { return root + u'/' + QString::fromLatin1(relative); }
    bool exists(const char* relative) const { return QFileInfo::exists(path(relative)); }
    BatchRun run(QStringList arguments, const QByteArray& input = QByteArray()) const {
        arguments.prepend(QStringLiteral("-q"));
        return runBatch(root, arguments, input);
    }
    // The two inputs under src, as a run over the folder names them.
    TypedTree sourceTree() const { return treeOf({{"src/a.f", writer}, {"src/sub/b.f", caller}}); }
    QTemporaryDir dir;
    QString root;
};

TEST(TypedOption, ListedInTheHelp) {
    const BatchRun help = runBatch(QDir::currentPath(), {QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.standardOutput.contains("--typed"));
    EXPECT_TRUE(help.standardOutput.contains("TypedUnits"));
}

// A folder PATH gets the files in itself, a named file in its folder, -o DIR in DIR; the header
// is the tree of the whole run wherever it goes, and each output is converted with that tree.
TEST_F(TypedBatchTest, HeaderAndRuntimeAtTheRootOfEachTree) {
    const TypedTree tree = sourceTree();
    const QByteArray header = QByteArray::fromStdString(typedTreeHeader(tree));
    ASSERT_EQ(run({"--no-info", "--typed", "src"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/f77cxx.hpp")), header);
    EXPECT_EQ(readBytes(path("src/f77cxx/fortran.hpp")), runtimeSource());
    EXPECT_EQ(readBytes(path("src/a.cpp")), typedOutput(tree, 0, writer));
    EXPECT_EQ(readBytes(path("src/sub/b.cpp")), typedOutput(tree, 1, caller));
    EXPECT_TRUE(readBytes(path("src/sub/b.cpp")).startsWith("#include \"f77cxx.hpp\"\n"));
    EXPECT_FALSE(exists("src/sub/f77cxx.hpp"));

    const BatchRun intoFolder = run({"--no-info", "--typed", "-o", "out", "src"});
    ASSERT_EQ(intoFolder.exitCode, 0) << intoFolder.standardError.toStdString();
    EXPECT_EQ(readBytes(path("out/f77cxx.hpp")), header);
    EXPECT_EQ(readBytes(path("out/f77cxx/fortran.hpp")), runtimeSource());
    EXPECT_EQ(readBytes(path("out/sub/b.cpp")), typedOutput(tree, 1, caller));
    EXPECT_FALSE(exists("out/sub/f77cxx.hpp"));

    // Named files in two folders: both folders get the header of the run's two files.
    const TypedTree named = treeOf({{"src/sub/b.f", caller}, {"other/c.f", function}});
    const QByteArray namedHeader = QByteArray::fromStdString(typedTreeHeader(named));
    ASSERT_EQ(run({"--no-info", "--typed", "src/sub/b.f", "other/c.f"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/sub/f77cxx.hpp")), namedHeader);
    EXPECT_EQ(readBytes(path("other/f77cxx.hpp")), namedHeader);
    EXPECT_EQ(readBytes(path("other/f77cxx/fortran.hpp")), runtimeSource());
    EXPECT_EQ(readBytes(path("other/c.cpp")), typedOutput(named, 1, function));
}

// TypedUnits in the settings file turns the mode on for both programs, --typed over a file that
// says 0; with the key off the outputs are those of a run without it and nothing else appears.
TEST_F(TypedBatchTest, SettingsKeyAndOption) {
    const TypedTree tree = treeOf({{"other/c.f", function}});
    ASSERT_TRUE(writeBytes(path("convert.info"), "TypedUnits = 0\n"));
    ASSERT_EQ(run({"other"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("other/c.cpp")), plainOutput(function));
    EXPECT_FALSE(exists("other/f77cxx.hpp"));
    EXPECT_FALSE(exists("other/f77cxx"));

    ASSERT_EQ(run({"--typed", "other"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("other/c.cpp")), typedOutput(tree, 0, function));
    EXPECT_TRUE(exists("other/f77cxx/fortran.hpp"));

    ASSERT_TRUE(QFile::remove(path("other/f77cxx.hpp")));
    ASSERT_TRUE(QDir(path("other/f77cxx")).removeRecursively());
    ASSERT_TRUE(writeBytes(path("convert.info"), "TypedUnits = 1\n"));
    ASSERT_EQ(run({"-o", "out", "other"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("out/c.cpp")), typedOutput(tree, 0, function));
    EXPECT_EQ(readBytes(path("out/f77cxx.hpp")), QByteArray::fromStdString(typedTreeHeader(tree)));
    EXPECT_FALSE(exists("other/f77cxx.hpp"));

    // f77cxx FILE takes its file as the whole tree and writes both files beside it.
    const TypedTree alone = treeOf({{"c.f", function}});
    QProcess converter;
    converter.setWorkingDirectory(path("other"));
    ASSERT_TRUE(QFile::copy(path("convert.info"), path("other/convert.info")));
    converter.start(QStringLiteral(F77CXX_PROGRAM), {QStringLiteral("c.f")});
    ASSERT_TRUE(converter.waitForFinished(30000));
    EXPECT_EQ(converter.exitCode(), 0);
    EXPECT_EQ(readBytes(path("other/c.cpp")), typedOutput(alone, 0, function));
    EXPECT_EQ(readBytes(path("other/f77cxx.hpp")),
              QByteArray::fromStdString(typedTreeHeader(alone)));
    EXPECT_EQ(readBytes(path("other/f77cxx/fortran.hpp")), runtimeSource());
}

// --dry-run writes nothing at all; --stdout writes the one output to standard output alone,
// standard input included (read once, for the scan and the conversion).
TEST_F(TypedBatchTest, DryRunAndStandardOutputWriteNoFiles) {
    ASSERT_EQ(run({"--no-info", "--typed", "--dry-run", "src"}).exitCode, 0);
    ASSERT_EQ(run({"--no-info", "--typed", "--dry-run", "-o", "out", "src"}).exitCode, 0);
    EXPECT_FALSE(exists("out"));
    EXPECT_FALSE(exists("src/f77cxx.hpp"));
    EXPECT_FALSE(exists("src/f77cxx"));
    EXPECT_FALSE(exists("src/a.cpp"));

    const BatchRun one = run({"--no-info", "--typed", "--stdout", "src/sub/b.f"});
    ASSERT_EQ(one.exitCode, 0);
    EXPECT_EQ(one.standardOutput, typedOutput(treeOf({{"src/sub/b.f", caller}}), 0, caller));
    EXPECT_FALSE(exists("src/sub/f77cxx.hpp"));
    EXPECT_FALSE(exists("src/sub/b.cpp"));

    const BatchRun piped = run({"--no-info", "--typed", "-"}, function);
    ASSERT_EQ(piped.exitCode, 0);
    EXPECT_EQ(piped.standardOutput, typedOutput(treeOf({{"-", function}}), 0, function));
    EXPECT_TRUE(piped.standardOutput.startsWith("#include \"f77cxx.hpp\"\n"));
    EXPECT_FALSE(exists("f77cxx.hpp"));
}

// A pipe named as a PATH can be read only once: the bytes the scan read are the ones converted.
TEST_F(TypedBatchTest, InputReadOnceIsConvertedFromTheScannedBytes) {
    ASSERT_TRUE(writeBytes(path("other/source"), function));
    const BatchRun piped =
        runShell(path("other"), QStringLiteral("mkfifo p.f && (cat source > p.f &) && "
                                               "\"$B\" -q --no-info --typed p.f"));
    ASSERT_EQ(piped.exitCode, 0) << piped.standardError.toStdString();
    EXPECT_EQ(readBytes(path("other/p.cpp")),
              typedOutput(treeOf({{"p.f", function}}), 0, function));
}

// The header finished by hand is kept as a finished output is (status 1, the outputs still
// written), replaced with --overwrite; --no-clobber leaves both files alone.
TEST_F(TypedBatchTest, HeaderFinishedByHandIsKept) {
    ASSERT_EQ(run({"--no-info", "--typed", "src"}).exitCode, 0);
    const QByteArray header = readBytes(path("src/f77cxx.hpp"));
    const QByteArray edited = header + "// finished by hand\n";
    ASSERT_TRUE(writeBytes(path("src/f77cxx.hpp"), edited));
    ASSERT_TRUE(QFile::remove(path("src/a.cpp")));
    const BatchRun kept = run({"--no-info", "--typed", "src"});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_EQ(kept.standardError.toStdString(),
              "f77cxx-batch: src/f77cxx.hpp: changed since it was written (or not written by "
              "f77cxx); not replaced; use --overwrite\n");
    EXPECT_EQ(readBytes(path("src/f77cxx.hpp")), edited);
    EXPECT_TRUE(exists("src/a.cpp"));

    const BatchRun alone = run({"--no-info", "--typed", "-n", "src"});
    EXPECT_EQ(alone.exitCode, 0);
    EXPECT_TRUE(alone.standardError.contains("src/f77cxx.hpp: exists, left alone"));
    EXPECT_TRUE(alone.standardError.contains("src/f77cxx/fortran.hpp: exists, left alone"));
    EXPECT_EQ(readBytes(path("src/f77cxx.hpp")), edited);

    ASSERT_EQ(run({"--no-info", "--typed", "--overwrite", "src"}).exitCode, 0);
    EXPECT_EQ(readBytes(path("src/f77cxx.hpp")), header);
}

// The report is never written over the files the typed mode writes beside the outputs, also
// before they exist; without --typed the names are free.
TEST_F(TypedBatchTest, ReportNeverReplacesTheTreeFiles) {
    const struct {
        QStringList arguments;
        const char* written;
    } cases[] = {
        {{"--report", "src/f77cxx.hpp", "src"}, "src/f77cxx.hpp"},
        {{"--report", "src/f77cxx/fortran.hpp", "src"}, "src/f77cxx/fortran.hpp"},
        {{"-o", "out", "--report", "out/f77cxx.hpp", "src"}, "out/f77cxx.hpp"},
    };
    for (const auto& c : cases) {
        const BatchRun refused = run(QStringList{"--no-info", "--typed"} + c.arguments);
        EXPECT_EQ(refused.exitCode, 2) << c.written;
        EXPECT_EQ(refused.standardError.toStdString(), "f77cxx-batch: " + std::string(c.written) +
                                                           ": the report would replace the "
                                                           "output " +
                                                           c.written + "; nothing converted\n");
        EXPECT_FALSE(exists(c.written)) << c.written;
        EXPECT_FALSE(exists("src/a.cpp")) << c.written;
    }
    ASSERT_EQ(run({"--no-info", "--report", "src/f77cxx.hpp", "src"}).exitCode, 0);
    EXPECT_TRUE(readBytes(path("src/f77cxx.hpp")).startsWith("# f77cxx-batch report"));
}

// A link in place of the runtime's folder leads nowhere: refused with a message, the outputs
// and the header still written.
TEST_F(TypedBatchTest, LinkedRuntimeFolderIsRefused) {
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("out")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(path("elsewhere"), path("out/f77cxx")));
    const BatchRun refused = run({"--no-info", "--typed", "-o", "out", "src"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.standardError.toStdString(),
              "f77cxx-batch: out/f77cxx/fortran.hpp: cannot write: a component is a symbolic "
              "link\n");
    EXPECT_TRUE(QDir(path("elsewhere")).isEmpty());
    EXPECT_TRUE(exists("out/f77cxx.hpp"));
    EXPECT_TRUE(exists("out/sub/b.cpp"));
}

} // namespace
