// The batch program's run: inputs from files and directory trees, conversion by a pool of
// workers, outputs written as convertFile writes them, messages and progress in input order.
#include "batchRun.h"

#include "../engine/conversionPass.h"
#include "../engine/fileIo.h"
#include "batchReport.h"
#include "outputFileName.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// Applies only to files found in a directory search; a file named on the command line is taken
// whatever its ending. The comparison is case-sensitive, so "a.F90" and "A.H" are passed over.
bool isSourceName(const QString& name) {
    return name.endsWith(QStringLiteral(".F")) || name.endsWith(QStringLiteral(".f")) ||
           name.endsWith(QStringLiteral(".h"));
}

// With "-o out", the file "src/sub/b.f" found under "src" gives "out/sub/b.f", whose name
// outputFileName then turns into the output's. Without -o the output lies beside its input. The
// name goes through as encoded bytes, because outputFileName works on std::string.
QString outputFor(const BatchOptions& options, const QString& file, const QString& relative) {
    const QString path =
        options.outputDirectory.isEmpty() ? file : options.outputDirectory + u'/' + relative;
    return QFile::decodeName(
        QByteArray::fromStdString(outputFileName(QFile::encodeName(path).toStdString())));
}

// Uses the file name encoding, since most messages carry a path. The line goes out in one write,
// newline included.
void writeError(const QString& text) {
    const QByteArray bytes = QFile::encodeName(text) + '\n';
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
}

QString message(const QString& path, const QString& reason) {
    return QStringLiteral("f77cxx-batch: ") + path + QStringLiteral(": ") + reason;
}

// Creates each output folder once per run, not once per file.
void makeDirectory(const QString& directory) {
    // Shared by all calls for the life of the process, hence the lock. A folder is remembered even
    // when mkpath fails, so it is not tried again; the failure shows when the file in it cannot be
    // written.
    static std::mutex mutex;
    static QSet<QString> made;
    std::lock_guard<std::mutex> lock(mutex);
    if (made.contains(directory))
        return;
    QDir().mkpath(directory);
    made.insert(directory);
}

// Runs on a worker thread, or on the main thread when there is one worker. It touches only its own
// item and prints nothing: messages are stored in the item, so that runBatch can print them in
// input order.
void convertItem(const BatchOptions& options, BatchItem& item) {
    // An error found while planning becomes an ordinary message here, so it appears at the item's
    // place in the order and not ahead of the whole run.
    if (!item.error.isEmpty()) {
        item.messages.append(message(item.path, item.error));
        return;
    }
    QByteArray bytes;
    if (item.path == u"-") {
        QFile input;
        if (!input.open(stdin, QIODevice::ReadOnly)) {
            item.messages.append(
                message(item.path, QStringLiteral("standard input cannot be read")));
            return;
        }
        bytes = input.readAll();
    } else if (!readInputBytes(item.path, bytes)) {
        item.messages.append(message(item.path, QStringLiteral("cannot be read")));
        return;
    }
    ByteSink sink;
    // Reserves a quarter more than the input, 5000 bytes for an input of 4000, so that the output
    // seldom has to move while it grows.
    sink.bytes.reserve(std::size_t(bytes.size() + bytes.size() / 4));
    const bool converted =
        convertText(std::string_view(bytes.constData(), std::size_t(bytes.size())), sink,
                    &item.records, &item.forcedCloses);
    // The view given to convertText is no longer needed. Freeing the input now keeps it from lying
    // in memory beside the two copies of the output that the next steps hold.
    bytes = QByteArray();
    if (!converted) {
        item.messages.append(message(
            item.path, QStringLiteral("an output line would be too large to hold in memory")));
        return;
    }
    item.output = QByteArray(sink.bytes.data(), qsizetype(sink.bytes.size()));
    // Set last, once the output is in place; writeItem skips an item without it.
    item.converted = true;
}

// Writes one converted item. Runs on one thread, in input order: parallel creation of files in
// one directory only queues on the directory's lock.
void writeItem(const BatchOptions& options, BatchItem& item) {
    if (!item.converted)
        return;
    if (options.toStdout) {
        std::fwrite(item.output.constData(), 1, std::size_t(item.output.size()), stdout);
        item.ok = true;
        return;
    }
    if (options.dryRun) {
        item.ok = true;
        return;
    }
    // An output left alone counts as success: it does not change the exit status, and the file
    // still appears in the report.
    if (options.noClobber && QFileInfo::exists(item.outputPath)) {
        item.messages.append(
            message(item.path, item.outputPath + QStringLiteral(" exists, left alone")));
        item.ok = true;
        return;
    }
    // Checked before any folder is created, so a refused item leaves no empty folder behind.
    const OutputCheck check = checkOutput(item.path, item.outputPath);
    if (check == OutputCheck::ReplacesInput) {
        item.messages.append(
            message(item.path, QStringLiteral("its output ") + item.outputPath +
                                   QStringLiteral(" would replace it; nothing written")));
        return;
    }
    // Needed only with -o; otherwise the output goes into the folder that already holds the input.
    if (!options.outputDirectory.isEmpty())
        makeDirectory(QFileInfo(item.outputPath).path());
    if (check != OutputCheck::Writable || !writeOutputFile(item.outputPath, item.output)) {
        item.messages.append(message(item.path, QStringLiteral("cannot write ") + item.outputPath));
        return;
    }
    item.ok = true;
}

// Progress on standard error: one line redrawn in place on a terminal, plain lines otherwise.
class Progress {
  public:
    // A single input gets no progress. Descriptor 2 is tested, as the progress goes to standard
    // error even when standard output is redirected.
    Progress(bool enabled, std::size_t total)
        : enabled_(enabled && total > 1), terminal_(::isatty(2) == 1), total_(total) {}
    void show(std::size_t done, const QString& path) {
        if (!enabled_)
            return;
        const QString line = QStringLiteral("[%1/%2] ").arg(done).arg(total_) + path;
        if (terminal_) {
            // Returns to the start of the line and erases it, so a short path leaves no tail of a
            // longer one. Without a newline the text could stay in a buffer, hence the flush.
            const QByteArray bytes = "\r\x1b[K" + QFile::encodeName(line);
            std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stderr);
            std::fflush(stderr);
        } else {
            writeError(line);
        }
    }
    // Clears a redrawn line before a message, so the two never share a line.
    void clear() {
        if (enabled_ && terminal_) {
            std::fputs("\r\x1b[K", stderr);
            std::fflush(stderr);
        }
    }

  private:
    bool enabled_;
    bool terminal_;
    std::size_t total_;
};

} // namespace

// Turns the PATHs into a flat list whose order fixes the order of writing, messages and report. A
// missing path becomes an item with an error, so the other inputs are still converted.
std::vector<BatchItem> planBatch(const BatchOptions& options) {
    std::vector<BatchItem> items;
    for (const QString& path : options.paths) {
        if (path == u"-") {
            BatchItem item;
            item.path = path;
            items.push_back(item);
            continue;
        }
        const QFileInfo info(path);
        if (!info.exists()) {
            BatchItem item;
            item.path = path;
            item.error = QStringLiteral("No such file or directory");
            items.push_back(item);
            continue;
        }
        if (!info.isDir()) {
            BatchItem item;
            item.path = path;
            item.outputPath = outputFor(options, path, info.fileName());
            items.push_back(item);
            continue;
        }
        QStringList found;
        QDirIterator it(path, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (isSourceName(it.fileName()))
                found.append(file);
        }
        // The directory iterator promises no order; sorting makes the run repeatable, including
        // which of two inputs with the same output is refused.
        found.sort();
        const QDir base(info.absoluteFilePath());
        for (const QString& file : std::as_const(found)) {
            BatchItem item;
            item.path = file;
            item.outputPath =
                outputFor(options, file, base.relativeFilePath(QFileInfo(file).absoluteFilePath()));
            items.push_back(item);
        }
    }
    // Two inputs never share an output: the later one is refused instead of overwriting.
    if (!options.toStdout && !options.dryRun) {
        QHash<QString, QString> owners;
        for (BatchItem& item : items) {
            if (!item.error.isEmpty() || item.outputPath.isEmpty())
                continue;
            // An absolute, cleaned path makes different spellings meet: "out/a" and "./out/a" give
            // one key. The same input named twice is caught this way too.
            const QString key = QDir::cleanPath(QFileInfo(item.outputPath).absoluteFilePath());
            const auto owner = owners.constFind(key);
            if (owner != owners.constEnd())
                item.error = QStringLiteral("its output ") + item.outputPath +
                             QStringLiteral(" is also the output of ") + owner.value() +
                             QStringLiteral("; nothing written");
            else
                owners.insert(key, item.path);
        }
    }
    return items;
}

// Workers take indices from next and convert; this thread alone writes, reports and prints, in
// index order. Returns 0 if every item succeeded, 1 if any failed and 2 for a wrong use of
// --stdout.
int runBatch(const BatchOptions& options) {
    std::vector<BatchItem> items = planBatch(options);
    const std::size_t count = items.size();
    // Can be checked only now, as a directory may yield any number of files. An empty directory is
    // refused as well, with a count of 0.
    if (options.toStdout && count != 1) {
        writeError(
            QStringLiteral("f77cxx-batch: --stdout needs exactly one input, not %1").arg(count));
        return 2;
    }
    // hardware_concurrency may return 0 when the number is unknown, so at least 1 is taken. More
    // workers than items would find nothing to do.
    std::size_t workers = options.jobs > 0 ? std::size_t(options.jobs)
                                           : std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, std::max<std::size_t>(count, 1));

    // Each slot is set by its worker and read by the writer; the mutex only guards the waits.
    std::vector<std::atomic<bool>> done(count);
    std::mutex mutex;
    std::condition_variable finished;
    std::condition_variable drained;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> written{0};
    std::atomic<int> workersWaiting{0};
    // Workers run ahead of the writer by a bounded number of files, so memory stays bounded.
    const std::size_t window = workers * 16;
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            if (i >= written.load() + window) {
                std::unique_lock<std::mutex> lock(mutex);
                // Raised before the wait tests written, while the writer stores written before it
                // reads this count. So either the writer sees a waiting worker and notifies, or
                // the worker sees the new value and does not sleep.
                ++workersWaiting;
                drained.wait(lock, [&] { return i < written.load() + window; });
                --workersWaiting;
            }
            convertItem(options, items[i]);
            {
                // Setting the slot under the mutex keeps it from falling between the writer's test
                // and its sleep, where the wake-up would be lost. Only the writer waits on
                // finished, so notify_one is enough.
                std::lock_guard<std::mutex> lock(mutex);
                done[i].store(true);
            }
            finished.notify_one();
        }
    };
    std::vector<std::thread> pool;
    if (workers > 1) {
        for (std::size_t w = 0; w < workers; ++w)
            pool.emplace_back(work);
    }

    Progress progress(!options.quiet && !options.toStdout, count);
    bool allOk = true;
    std::vector<ReportEntry> report;
    for (std::size_t i = 0; i < count; ++i) {
        // With one worker there is no pool, and each item is converted right before it is written.
        // Otherwise the lock is taken only if the item is not ready yet.
        if (workers <= 1) {
            convertItem(options, items[i]);
        } else if (!done[i].load()) {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return done[i].load(); });
        }
        BatchItem& item = items[i];
        writeItem(options, item);
        // Moves the window on by one. The lock around the notification makes sure a worker that
        // has just tested the old value is really asleep before it is woken.
        written.store(i + 1);
        if (workersWaiting.load() > 0) {
            std::lock_guard<std::mutex> lock(mutex);
            drained.notify_all();
        }
        progress.show(i + 1, item.path);
        if (!item.messages.isEmpty()) {
            progress.clear();
            for (const QString& line : std::as_const(item.messages))
                writeError(line);
        }
        allOk = allOk && item.ok;
        // Failed items are left out of the report. The records are moved, so they must not be read
        // from the item afterwards.
        if (item.ok)
            report.push_back({item.path, std::move(item.records), std::move(item.forcedCloses)});
        // Frees the text as soon as it is written; without this the window would not bound memory,
        // since items lives until the end of the run.
        item.output = QByteArray();
    }
    for (std::thread& thread : pool)
        thread.join();
    progress.clear();

    // Written after the workers are joined and the progress line is cleared. A report that cannot
    // be written makes the run fail, even if all conversions succeeded.
    if (!options.reportFile.isEmpty()) {
        const QByteArray markdown = batchReport(report).toUtf8();
        if (options.reportFile == u"-") {
            std::fflush(stdout);
            std::fwrite(markdown.constData(), 1, std::size_t(markdown.size()), stdout);
        } else if (!writeOutputFile(options.reportFile, markdown)) {
            writeError(message(options.reportFile, QStringLiteral("cannot write the report")));
            allOk = false;
        }
    }
    std::fflush(stdout);
    return allOk ? 0 : 1;
}
