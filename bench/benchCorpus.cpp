// SPDX-License-Identifier: MIT
// The corpus of the benchmarks and the counting of allocations.
#include "benchCorpus.h"

#include "emit/lineFinishing.h"
#include "source/sourceLines.h"
#include "syntax/classifyLine.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <new>

// Every allocation of this program is counted, so the summary can tell allocations per line.
namespace {
// Supplies the benchmarks with their input and counts the calls of the global operator new. The
// first call of corpus() looks for the real files, falls back to generated ones, then derives
// lines, statements and long statements from whichever it got; later calls return the same object.
// Code that measures allocations should therefore call corpus() before it takes its first count,
// or the loading is counted as well.
std::size_t allocations = 0;
}
void* operator new(std::size_t size) {
    ++allocations;
    // malloc may return null for size 0, which operator new must not, so one byte is requested
    // instead.
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both forms of delete have to release it with free.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

std::size_t allocationCount() {
    return allocations;
}

namespace {

QString corpusFolder() {
    QByteArray folder = qgetenv("F77CXX_CORPUS_DIR");
    if (folder.isEmpty()) {
        QProcess process;
        // Runs only when the environment names no folder, and may take up to ten minutes (600000
        // ms). On failure the folder stays empty and corpus() generates its input.
        process.start(QStringLiteral(F77CXX_SOURCE_DIR "/../shared/corpus/get-lapack"),
                      QStringList());
        if (process.waitForFinished(600000) && process.exitCode() == 0)
            folder = process.readAllStandardOutput().trimmed();
    }
    return QString::fromLocal8Bit(folder);
}

} // namespace

QByteArray generatedFile(int copies) {
    QByteArray text;
    for (const char* name : {"solver.f", "sum.f", "common.f", "parameter.f"}) {
        QFile file(QStringLiteral(F77CXX_SOURCE_DIR "/tests/data/") + QString::fromLatin1(name));
        if (file.open(QIODevice::ReadOnly))
            text += file.readAll();
    }
    return text.repeated(copies);
}

const Corpus& corpus() {
    static const Corpus data = [] {
        Corpus c;
        const QString folder = corpusFolder();
        if (!folder.isEmpty() && QDir(folder).exists()) {
            QStringList names;
            QDirIterator it(folder, {"*.f", "*.F"}, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                names.append(it.next());
            // Directory iteration has no fixed order; sorting makes each run convert the files in
            // the same sequence.
            names.sort();
            for (const QString& name : names) {
                QFile file(name);
                if (file.open(QIODevice::ReadOnly))
                    c.files.push_back(file.readAll());
            }
            c.real = !c.files.empty();
        }
        if (!c.real) {
            for (int i = 0; i < 2000; ++i)
                c.files.push_back(generatedFile(8));
        }
        std::string expansion;
        for (const QByteArray& file : c.files) {
            c.bytes += file.size();
            for (std::string_view line :
                 splitSourceLines(std::string_view(file.constData(), std::size_t(file.size())))) {
                ++c.lines;
                c.sourceLines.emplace_back(line);
                const LineClass classified = classifyLine(line, expansion);
                // Only lines with statement text are kept, as copies that do not depend on the
                // expansion buffer reused for the next line.
                if (classified.kind != StatementKind::Comment &&
                    classified.kind != StatementKind::Blank && !classified.text.empty())
                    c.statements.emplace_back(classified.text);
            }
        }
        for (const std::string& statement : c.statements) {
            const std::string finished = spacePunctuation("    " + statement);
            // Doubling gives the line-cutting stage long input: a statement of 61 characters
            // becomes 122, while one of 60 is left out.
            if (finished.size() > 60)
                c.longStatements.push_back(finished + finished);
        }
        return c;
    }();
    return data;
}

void setCorpusCounters(benchmark::State& state) {
    const Corpus& c = corpus();
    // The library divides these totals by the elapsed time, so they must cover all iterations: 3
    // passes over 50,000,000 bytes count as 150,000,000. Call this after the timing loop, when the
    // iteration count is final.
    state.SetBytesProcessed(state.iterations() * c.bytes);
    state.SetItemsProcessed(state.iterations() * c.lines);
}
