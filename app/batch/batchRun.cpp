// SPDX-License-Identifier: MIT
// The batch program's run: inputs from files and directory trees, conversion by a pool of
// workers that each stream their outputs into place (or leave an unchanged one alone), and the
// messages and progress written in input order by the main thread.
#include "app/batch/batchRun.h"

#include "app/batch/batchOutput.h"
#include "app/batch/batchReport.h"
#include "app/batch/threadPool.h"
#include "emit/conversionPass.h"
#include "io/convertFile.h"
#include "io/fileIo.h"
#include "io/outputFileName.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// ---- standard streams -------------------------------------------------------------------

BatchStreams standardStreams() {
    BatchStreams streams;
    for (int descriptor : {0, 1, 2}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int held = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (held >= 0 && held != descriptor) {
            ::dup2(held, descriptor);
            ::close(held);
        }
        if (descriptor == 0)
            streams.inputError = EBADF;
        else if (descriptor == 1)
            streams.outputError = EBADF;
        else
            streams.errorFailed = true;
    }
    return streams;
}

bool writeResult(BatchStreams& streams, const char* data, std::size_t size) {
    streams.wroteOutput = true;
    if (streams.outputError != 0)
        return false;
    if (!writeAll(streams.output, data, size)) {
        streams.outputError = errno;
        return false;
    }
    return true;
}

bool writeResult(BatchStreams& streams, const std::string& text) {
    return writeResult(streams, text.data(), text.size());
}

void writeMessage(BatchStreams& streams, const std::string& line) {
    const std::string record = line + '\n';
    if (!writeAll(streams.error, record.data(), record.size()))
        streams.errorFailed = true;
}

bool finishStreams(BatchStreams& streams) {
    if (streams.wroteOutput && streams.outputError == 0) {
        // The last chance for a delayed write error (NFS, a full disk behind a pipe).
        if (::fsync(streams.output) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP &&
            errno != EBADF)
            streams.outputError = errno;
        if (::close(streams.output) != 0 && errno != EINTR && streams.outputError == 0)
            streams.outputError = errno;
    }
    if (streams.wroteOutput && streams.outputError != 0) {
        writeMessage(streams,
                     "f77cxx-batch: standard output: " + systemReason(streams.outputError));
        return false;
    }
    return !streams.errorFailed;
}

namespace {

// ---- planning ---------------------------------------------------------------------------

bool isSourceName(const std::string& name) {
    const auto endsWith = [&](const char* suffix) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".F") || endsWith(".f") || endsWith(".h");
}

std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + '/' + name;
}

// The path without trailing slashes ("/" stays).
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string lastComponent(const std::string& path) {
    const std::string clean = withoutTrailingSlashes(path);
    const std::size_t slash = clean.rfind('/');
    return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

// The absolute path with ".", ".." and repeated slashes resolved as text.
std::string cleanAbsolute(const std::string& path) {
    static const std::string workingDirectory = [] {
        std::string buffer(4096, '\0');
        while (!::getcwd(buffer.data(), buffer.size())) {
            if (errno != ERANGE)
                return std::string();
            buffer.resize(buffer.size() * 2);
        }
        return std::string(buffer.c_str());
    }();
    const std::string full = !path.empty() && path[0] == '/' ? path : workingDirectory + '/' + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += '/' + part;
    return result.empty() ? std::string("/") : result;
}

struct Found {
    std::string path;
    std::string relative;
    std::string error;
};

void walkTree(const std::string& directory, const std::string& relative,
              std::vector<Found>& found) {
    DIR* stream = ::opendir(directory.c_str());
    if (!stream) {
        found.push_back({directory, relative, "cannot read folder: " + systemReason(errno)});
        return;
    }
    std::vector<std::pair<std::string, std::string>> folders;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (!entry) {
            if (errno != 0)
                found.push_back(
                    {directory, relative, "cannot read folder: " + systemReason(errno)});
            break;
        }
        const std::string name = entry->d_name;
        // Hidden names (and with them "." and ".." and the temporary files of a running
        // conversion) are passed over.
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = join(directory, name);
        const std::string inner = relative.empty() ? name : relative + '/' + name;
        unsigned char type = entry->d_type;
        if (type == DT_UNKNOWN) {
            struct stat info;
            if (::lstat(path.c_str(), &info) != 0) {
                if (isSourceName(name))
                    found.push_back({path, inner, "cannot read: " + systemReason(errno)});
                continue;
            }
            type = S_ISDIR(info.st_mode)   ? DT_DIR
                   : S_ISLNK(info.st_mode) ? DT_LNK
                   : S_ISREG(info.st_mode) ? DT_REG
                                           : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            folders.emplace_back(path, inner);
            continue;
        }
        if (!isSourceName(name))
            continue;
        if (type == DT_LNK) {
            struct stat target;
            if (::stat(path.c_str(), &target) != 0) {
                found.push_back({path, inner,
                                 errno == ENOENT ? std::string("dangling symbolic link")
                                                 : "cannot read: " + systemReason(errno)});
                continue;
            }
            // Links to folders are not followed (no loops); links to files are inputs.
            if (S_ISDIR(target.st_mode))
                continue;
            type = S_ISREG(target.st_mode) ? DT_REG : DT_UNKNOWN;
        }
        if (type == DT_REG)
            found.push_back({path, inner, std::string()});
        else
            found.push_back({path, inner, "not a regular file"});
    }
    ::closedir(stream);
    for (const auto& [path, inner] : folders)
        walkTree(path, inner, found);
}

std::string outputFor(const BatchOptions& options, const std::string& file,
                      const std::string& relative) {
    if (options.outputDirectory.empty())
        return outputFileName(file);
    return outputFileName(join(withoutTrailingSlashes(options.outputDirectory), relative));
}

// ---- converting -------------------------------------------------------------------------

struct RunContext {
    const BatchOptions& options;
    BatchStreams& streams;
    bool wantRecords;
    std::mutex folderMutex;
    std::set<std::string> folders; // output folders made in this run
};

std::string message(const std::string& path, const std::string& reason) {
    return "f77cxx-batch: " + printableName(path) + ": " + reason;
}

std::string displayName(const BatchItem& item) {
    return item.standardInput ? std::string("standard input") : item.path;
}

std::string cannotWrite(const std::string& output, const std::string& reason) {
    return "cannot write " + printableName(output) + ": " + reason;
}

// Creates each output folder once per run, not once per file.
bool makeFolder(RunContext& context, const std::string& folder, std::string* reason) {
    std::lock_guard<std::mutex> lock(context.folderMutex);
    if (context.folders.count(folder))
        return true;
    if (!makeDirectories(folder, reason))
        return false;
    context.folders.insert(folder);
    return true;
}

const char* tooLargeLine = "an output line would be too large to hold in memory";

// Converts without keeping the output: for --dry-run, and for the report of a file left alone.
bool convertDiscarding(std::string&& bytes, const ConversionOptions& conversion,
                       std::vector<StatementRecord>* records,
                       std::vector<ForcedClose>* forcedCloses) {
    ChunkSink sink([](const char*, std::size_t) { return true; });
    const std::string text = std::move(bytes);
    const bool converted = convertText(text, conversion, sink, records, forcedCloses);
    sink.finish();
    return converted;
}

void convertItem(RunContext& context, BatchItem& item) {
    const BatchOptions& options = context.options;
    const std::string name = displayName(item);
    if (!item.error.empty()) {
        item.messages.push_back(message(name, item.error));
        return;
    }
    std::string bytes;
    ReadResult read;
    if (item.standardInput) {
        if (context.streams.inputError != 0)
            read.reason = "cannot read: " + systemReason(context.streams.inputError);
        else
            read = readDescriptorBytes(context.streams.input, options.maxInputSize, bytes);
    } else {
        read = readFileBytes(item.path, options.maxInputSize, bytes);
    }
    if (!read.ok) {
        item.messages.push_back(message(name, read.reason));
        return;
    }
    std::vector<StatementRecord>* records = context.wantRecords ? &item.records : nullptr;
    std::vector<ForcedClose>* forcedCloses = context.wantRecords ? &item.forcedCloses : nullptr;

    if (options.toStdout) {
        // The one input of the run, converted on the main thread straight to the output.
        ChunkSink sink([&](const char* data, std::size_t size) {
            return writeResult(context.streams, data, size);
        });
        const bool converted = convertText(bytes, options.conversion, sink, records, forcedCloses);
        const bool written = sink.finish();
        if (!converted)
            item.messages.push_back(message(name, tooLargeLine));
        item.ok = converted && written;
        return;
    }
    if (options.dryRun) {
        item.ok = convertDiscarding(std::move(bytes), options.conversion, records, forcedCloses);
        if (!item.ok)
            item.messages.push_back(message(name, tooLargeLine));
        return;
    }
    struct stat existing;
    if (options.noClobber && ::lstat(item.outputPath.c_str(), &existing) == 0) {
        item.messages.push_back(
            message(name, printableName(item.outputPath) + " exists, left alone"));
        item.ok = !context.wantRecords ||
                  convertDiscarding(std::move(bytes), options.conversion, records, forcedCloses);
        return;
    }
    std::string detail;
    const OutputCheck check = checkOutput(item.path, item.outputPath, &detail);
    if (check == OutputCheck::ReplacesInput) {
        item.messages.push_back(message(name, "its output " + printableName(item.outputPath) +
                                                  " would replace it; nothing written"));
        return;
    }
    if (check != OutputCheck::Writable) {
        item.messages.push_back(
            message(name, cannotWrite(item.outputPath, outputCheckReason(check, detail))));
        return;
    }
    if (!options.outputDirectory.empty()) {
        const std::size_t slash = item.outputPath.rfind('/');
        if (slash != std::string::npos && slash > 0 &&
            !makeFolder(context, item.outputPath.substr(0, slash), &detail)) {
            item.messages.push_back(message(name, cannotWrite(item.outputPath, detail)));
            return;
        }
    }
    BatchOutput file(item.outputPath,
                     options.forceWrite ? WritePolicy::Always : WritePolicy::SkipUnchanged);
    if (!file.open()) {
        item.messages.push_back(message(name, cannotWrite(item.outputPath, file.reason())));
        return;
    }
    ChunkSink sink([&](const char* data, std::size_t size) { return file.write(data, size); });
    bool converted = false;
    {
        const std::string text = std::move(bytes);
        converted = convertText(text, options.conversion, sink, records, forcedCloses);
    }
    if (!sink.finish()) {
        item.messages.push_back(message(name, cannotWrite(item.outputPath, file.reason())));
        return;
    }
    if (!converted) {
        item.messages.push_back(message(name, tooLargeLine));
        return;
    }
    if (!file.commit()) {
        item.messages.push_back(message(name, cannotWrite(item.outputPath, file.reason())));
        return;
    }
    item.ok = true;
    item.unchanged = file.unchanged();
    item.replacedFile = file.takeReplaced();
}

// Progress on standard error: one line redrawn in place on a terminal that can do it, plain
// lines otherwise.
class Progress {
  public:
    Progress(BatchStreams& streams, bool enabled, std::size_t total)
        : streams_(streams), enabled_(enabled && total > 1), terminal_(drawable(streams)),
          total_(total) {}
    void show(std::size_t done, const std::string& path) {
        if (!enabled_)
            return;
        const std::string line =
            "[" + std::to_string(done) + "/" + std::to_string(total_) + "] " + printableName(path);
        if (terminal_) {
            const std::string bytes = "\r\x1b[K" + line;
            writeAll(streams_.error, bytes.data(), bytes.size());
        } else {
            const std::string bytes = line + '\n';
            writeAll(streams_.error, bytes.data(), bytes.size());
        }
    }
    // Clears a redrawn line before a message, so the two never share a line.
    void clear() {
        if (enabled_ && terminal_)
            writeAll(streams_.error, "\r\x1b[K", 4);
    }

  private:
    static bool drawable(const BatchStreams& streams) {
        if (::isatty(streams.error) != 1)
            return false;
        const char* term = std::getenv("TERM");
        return term && *term && std::string(term) != "dumb";
    }
    BatchStreams& streams_;
    bool enabled_;
    bool terminal_;
    std::size_t total_;
};

// The report file is checked like an output before anything is converted: never an input or
// an output of the run, never a link, never a folder. Empty when it may be written.
std::string checkReport(const BatchOptions& options, const std::vector<BatchItem>& items) {
    const std::string& report = options.reportFile;
    std::string detail;
    const OutputCheck check = checkOutput(std::string(), report, &detail);
    if (check != OutputCheck::Writable)
        return message(report, "cannot write the report: " + outputCheckReason(check, detail));
    struct stat reportInfo;
    const bool exists = ::stat(report.c_str(), &reportInfo) == 0;
    const std::string key = cleanAbsolute(report);
    const bool outputsWritten = !options.toStdout && !options.dryRun;
    const auto same = [&](const std::string& path) {
        if (cleanAbsolute(path) == key)
            return true;
        struct stat info;
        return exists && ::stat(path.c_str(), &info) == 0 && info.st_dev == reportInfo.st_dev &&
               info.st_ino == reportInfo.st_ino;
    };
    for (const BatchItem& item : items) {
        if (item.standardInput)
            continue;
        if (same(item.path))
            return message(report, "the report would replace the input " +
                                       printableName(item.path) + "; nothing converted");
        if (outputsWritten && !item.outputPath.empty() && same(item.outputPath))
            return message(report, "the report would replace the output " +
                                       printableName(item.outputPath) + "; nothing converted");
    }
    return std::string();
}

} // namespace

std::vector<BatchItem> planBatch(const BatchOptions& options) {
    std::vector<BatchItem> items;
    for (const std::string& path : options.paths) {
        BatchItem item;
        item.path = path;
        if (path == "-") {
            item.standardInput = true;
            items.push_back(std::move(item));
            continue;
        }
        struct stat info;
        if (::stat(path.c_str(), &info) != 0) {
            const int error = errno;
            struct stat link;
            item.error =
                error == ENOENT && ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)
                    ? std::string("dangling symbolic link")
                    : systemReason(error);
            items.push_back(std::move(item));
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            item.outputPath = outputFor(options, path, lastComponent(path));
            items.push_back(std::move(item));
            continue;
        }
        std::vector<Found> found;
        walkTree(withoutTrailingSlashes(path), std::string(), found);
        std::sort(found.begin(), found.end(),
                  [](const Found& a, const Found& b) { return a.path < b.path; });
        for (Found& file : found) {
            BatchItem inner;
            inner.path = std::move(file.path);
            inner.error = std::move(file.error);
            inner.outputPath = outputFor(options, inner.path, file.relative);
            items.push_back(std::move(inner));
        }
    }
    // Two inputs never share an output: the later one is refused instead of overwriting.
    if (!options.toStdout && !options.dryRun) {
        std::vector<std::pair<std::string, std::size_t>> keys;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].error.empty() && !items[i].outputPath.empty())
                keys.emplace_back(cleanAbsolute(items[i].outputPath), i);
        }
        std::stable_sort(keys.begin(), keys.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < keys.size();) {
            std::size_t end = k + 1;
            while (end < keys.size() && keys[end].first == keys[k].first)
                ++end;
            const std::string& owner = items[keys[k].second].path;
            for (std::size_t j = k + 1; j < end; ++j) {
                BatchItem& item = items[keys[j].second];
                item.error = "its output " + printableName(item.outputPath) +
                             " is also the output of " + printableName(owner) + "; nothing written";
            }
            k = end;
        }
        // An input that is the output of an earlier input (through a link or a hard link) would
        // be read before or after that output is replaced, depending on the workers: refused.
        std::map<std::pair<dev_t, ino_t>, std::size_t> outputs;
        for (std::size_t i = 0; i < items.size(); ++i) {
            struct stat info;
            if (items[i].error.empty() && !items[i].outputPath.empty() &&
                ::stat(items[i].outputPath.c_str(), &info) == 0)
                outputs.emplace(std::make_pair(info.st_dev, info.st_ino), i);
        }
        for (std::size_t i = 0; i < items.size() && !outputs.empty(); ++i) {
            struct stat info;
            if (!items[i].error.empty() || items[i].standardInput ||
                ::stat(items[i].path.c_str(), &info) != 0)
                continue;
            const auto writer = outputs.find(std::make_pair(info.st_dev, info.st_ino));
            if (writer != outputs.end() && writer->second < i)
                items[i].error = "it is the output of " +
                                 printableName(items[writer->second].path) +
                                 " in this run; nothing converted";
        }
    }
    return items;
}

int runBatch(const BatchOptions& options, BatchStreams& streams) {
    std::vector<BatchItem> items = planBatch(options);
    const std::size_t count = items.size();
    if (options.toStdout && count != 1) {
        writeMessage(streams, "f77cxx-batch: --stdout needs exactly one input, not " +
                                  std::to_string(count));
        return 2;
    }
    if (!options.reportFile.empty() && options.reportFile != "-") {
        const std::string refusal = checkReport(options, items);
        if (!refusal.empty()) {
            writeMessage(streams, refusal);
            return 2;
        }
    }
    RunContext context{options, streams, !options.reportFile.empty(), {}, {}};
    std::size_t workers = options.jobs > 0 ? std::size_t(options.jobs)
                                           : std::max(1u, std::thread::hardware_concurrency());
    workers = std::min(workers, std::max<std::size_t>(count, 1));

    // Workers run ahead of the main thread by a bounded number of files: each one in between
    // holds its messages, its report records and perhaps a replaced file still open.
    std::size_t window = workers * 16;
    struct rlimit files;
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        window = std::min<std::size_t>(
            window, std::max<std::size_t>(std::size_t(files.rlim_cur) / 2, workers + 1));
    ThreadPool pool(workers, count, window,
                    [&](std::size_t index) { convertItem(context, items[index]); });

    Progress progress(streams, !options.quiet && !options.toStdout, count);
    bool allOk = true;
    std::vector<ReportEntry> report;
    for (std::size_t i = 0; i < count; ++i) {
        pool.waitFor(i);
        BatchItem& item = items[i];
        if (item.replacedFile >= 0) {
            ::close(item.replacedFile);
            item.replacedFile = -1;
        }
        pool.release(i + 1);
        progress.show(i + 1, displayName(item));
        if (!item.messages.empty()) {
            progress.clear();
            for (const std::string& line : item.messages)
                writeMessage(streams, line);
        }
        allOk = allOk && item.ok;
        if (item.ok && context.wantRecords)
            report.push_back({item.standardInput ? std::string("-") : item.path,
                              std::move(item.records), std::move(item.forcedCloses)});
        item.records = std::vector<StatementRecord>();
        item.forcedCloses = std::vector<ForcedClose>();
    }
    progress.clear();

    if (!options.reportFile.empty()) {
        const std::string markdown =
            batchReport(report, options.conversion.StructuredBlocks != 0 ? BlockMode::Structured
                                                                         : BlockMode::Counted);
        if (options.reportFile == "-") {
            if (!writeResult(streams, markdown))
                allOk = false;
        } else {
            std::string reason;
            if (!writeOutputFile(options.reportFile, markdown, &reason)) {
                writeMessage(streams,
                             message(options.reportFile, "cannot write the report: " + reason));
                allOk = false;
            }
        }
    }
    return allOk ? 0 : 1;
}
