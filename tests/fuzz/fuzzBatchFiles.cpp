// SPDX-License-Identifier: MIT
// Fuzz target over the batch program's file layer: every input builds a random tree in a
// temporary folder (names with any bytes, long names, plain files of random sizes, symbolic
// links to files, folders, the outside world and nowhere, FIFOs, existing outputs, hidden
// files, odd permissions), runs the batch on it in-process with random options, and checks what
// must always hold:
// - no file outside the tree changes, no input and no link changes, and nothing is written
//   through a link planted in the output tree;
// - no file the run did not write itself changes (outputs left by an earlier hand carry no
//   record of being written by f77cxx);
// - no temporary file is left behind;
// - every output that changed holds exactly the conversion of an input that maps to it, and
//   has no set-user-ID, set-group-ID or sticky bit;
// - the exit status is 1 exactly when an input failed, 2 only for a refused report, and then
//   nothing was converted;
// - a second run, after some outputs were edited by hand, keeps every edited output byte for
//   byte, names each one, and ends with status 1.
#include "app/batch/batchOptions.h"
#include "app/batch/batchRun.h"
#include "emit/conversionPass.h"
#include "emit/lineSink.h"
#include "io/convertFile.h"
#include "io/outputFileName.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// What the failing input built and ran, printed with the failure.
std::string context;

[[noreturn]] void failure(const std::string& what) {
    std::fprintf(stderr, "fuzzBatchFiles: %s\n%s", what.c_str(), context.c_str());
    std::abort();
}

// A fresh folder for each input, removed when the input passed (libFuzzer ends the process
// without running exit handlers, so nothing is left for the end); a failing input leaves its
// folder for a look.
std::string makeBaseFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/fuzzBatchFiles.XXXXXX";
    if (!::mkdtemp(pattern.data()))
        failure("cannot make the temporary folder");
    return pattern;
}

void removeTree(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode)) {
        ::chmod(path.c_str(), 0700);
        if (DIR* stream = ::opendir(path.c_str())) {
            std::vector<std::string> names;
            while (const dirent* entry = ::readdir(stream)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..")
                    names.push_back(name);
            }
            ::closedir(stream);
            for (const std::string& name : names)
                removeTree(path + '/' + name);
        }
        ::rmdir(path.c_str());
    } else {
        ::unlink(path.c_str());
    }
}

bool writeFile(const std::string& path, const std::string& bytes) {
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0)
        return false;
    const bool ok = writeAll(descriptor, bytes.data(), bytes.size());
    ::close(descriptor);
    return ok;
}

std::string readFile(const std::string& path) {
    std::string bytes;
    readFileBytes(path, std::uint64_t(1) << 30, bytes);
    return bytes;
}

struct Entry {
    char type;           // 'f' file, 'd' folder, 'l' link, 'p' FIFO
    std::string content; // file bytes, or link target
    mode_t mode;
    bool linksToFile = false; // a link whose target is a plain file
    std::string followed;     // that file's bytes
};

// Everything under root (relative path -> entry), not following links.
void snapshot(const std::string& root, const std::string& relative,
              std::map<std::string, Entry>& entries) {
    const std::string path = relative.empty() ? root : root + '/' + relative;
    DIR* stream = ::opendir(path.c_str());
    if (!stream)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(stream)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(stream);
    for (const std::string& name : names) {
        const std::string inner = relative.empty() ? name : relative + '/' + name;
        const std::string full = root + '/' + inner;
        struct stat info;
        if (::lstat(full.c_str(), &info) != 0)
            continue;
        Entry entry{'f', std::string(), mode_t(info.st_mode & 07777), false, std::string()};
        if (S_ISDIR(info.st_mode)) {
            entry.type = 'd';
            entries[inner] = entry;
            snapshot(root, inner, entries);
            continue;
        }
        if (S_ISLNK(info.st_mode)) {
            entry.type = 'l';
            char target[4096];
            const ssize_t length = ::readlink(full.c_str(), target, sizeof target);
            entry.content.assign(target, std::size_t(length > 0 ? length : 0));
            struct stat followed;
            if (::stat(full.c_str(), &followed) == 0 && S_ISREG(followed.st_mode)) {
                entry.linksToFile = true;
                entry.followed = readFile(full);
            }
        } else if (S_ISFIFO(info.st_mode)) {
            entry.type = 'p';
        } else {
            entry.content = readFile(full);
        }
        entries[inner] = entry;
    }
}

const char* const nameStems[] = {"a",    "b",   "lat\xe9",  "esc\x1b[1m", "new\nline", "sp ace",
                                 "%s%n", "x.y", "\xff\xfe", "C",          "deep"};
const char* const extensions[] = {".f", ".F", ".h", ".cpp", "", ".f"};

std::string sourceText(FuzzedDataProvider& data) {
    static const std::string sample =
        "C     SAMPLE\n      SUBROUTINE S(A,B)\n      INTEGER A\n      IF (A .GT. 1) THEN\n"
        "      DO 10 I = 1, N\n      CALL F(A, B, 'X')\n   10 CONTINUE\n      END IF\n      END\n";
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return std::string();
    case 1:
        return data.ConsumeRandomLengthString(512);
    default: {
        const std::size_t size = data.ConsumeIntegralInRange<std::size_t>(0, 8192);
        std::string text;
        while (text.size() < size)
            text += sample;
        text.resize(size);
        return text;
    }
    }
}

std::string pickName(FuzzedDataProvider& data) {
    std::string name = data.PickValueInArray(nameStems);
    if (data.ConsumeIntegralInRange<int>(0, 15) == 0)
        name = std::string(data.ConsumeIntegralInRange<std::size_t>(240, 251), 'n');
    return name + data.PickValueInArray(extensions);
}

bool isSourceName(const std::string& name) {
    const std::size_t n = name.size();
    return n >= 2 && name[n - 2] == '.' &&
           (name[n - 1] == 'f' || name[n - 1] == 'F' || name[n - 1] == 'h');
}

std::string converted(const std::string& bytes) {
    ByteSink sink;
    convertText(bytes, ConversionOptions(), sink);
    return sink.bytes;
}

std::string lastName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool hiddenAnywhere(const std::string& relative) {
    std::size_t start = 0;
    while (start < relative.size()) {
        if (relative[start] == '.')
            return true;
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return false;
}

struct RunResult {
    int status = 0;
    std::string messages;
};

RunResult runOnce(const BatchOptions& options) {
    // Messages go to a file that is read back; results to /dev/null.
    char messagesPath[] = "/tmp/fuzzBatchFiles-messages.XXXXXX";
    const int messages = ::mkstemp(messagesPath);
    ::unlink(messagesPath);
    BatchStreams streams;
    streams.input = ::open("/dev/null", O_RDONLY);
    streams.output = ::open("/dev/null", O_WRONLY);
    streams.error = messages;
    RunResult result;
    result.status = runBatch(options, streams);
    ::close(streams.input);
    ::close(streams.output);
    ::lseek(messages, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(messages, buffer, sizeof buffer)) > 0)
        result.messages.append(buffer, std::size_t(got));
    ::close(messages);
    return result;
}

// Edits some of the outputs the first run wrote, as a person finishing them would, and runs
// again: every edited output must be kept byte for byte and named, and the status must be 1.
void secondRunAfterHandEdits(FuzzedDataProvider& data, BatchOptions options,
                             const std::string& base, const std::string& root,
                             const std::map<std::string, Entry>& writtenUnderOut,
                             const std::map<std::string, Entry>& treeBefore,
                             const std::map<std::string, Entry>& treeAfter) {
    options.noClobber = false;
    std::vector<std::string> outputs;
    for (const auto& [relative, entry] : writtenUnderOut) {
        if (entry.type == 'f' && !hiddenAnywhere(relative))
            outputs.push_back(base + "/out/" + relative);
    }
    // Only what the first run wrote: the tree's own files were never f77cxx's.
    for (const auto& [relative, entry] : treeAfter) {
        if (entry.type == 'f' && !treeBefore.count(relative) && !hiddenAnywhere(relative))
            outputs.push_back(root + '/' + relative);
    }
    std::map<std::string, std::string> edited;
    for (const std::string& output : outputs) {
        if (!data.ConsumeBool())
            continue;
        // In place (the record stays and no longer matches) or as a new file (no record).
        std::string bytes = readFile(output);
        bytes += "// finished by hand\n";
        if (data.ConsumeBool()) {
            const int descriptor = ::open(output.c_str(), O_WRONLY | O_APPEND);
            if (descriptor < 0)
                continue;
            writeAll(descriptor, "// finished by hand\n", 20);
            ::close(descriptor);
        } else {
            const std::string moved = output + ".new";
            if (!writeFile(moved, bytes) || std::rename(moved.c_str(), output.c_str()) != 0)
                continue;
        }
        edited[output] = bytes;
    }
    const RunResult second = runOnce(options);
    context += "second run, status " + std::to_string(second.status) + ", edited:";
    for (const auto& [path, bytes] : edited)
        context += " " + printableName(path);
    context += "\nmessages:\n" + second.messages;
    for (const auto& [path, bytes] : edited) {
        if (readFile(path) != bytes)
            failure("an output finished by hand was replaced: " + printableName(path));
        if (second.messages.find(printableName(path) + ": changed since it was written") ==
            std::string::npos)
            failure("an output finished by hand was kept without a word: " + printableName(path));
    }
    if (!edited.empty() && second.status != 1)
        failure("hand-finished outputs were kept with status " + std::to_string(second.status));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider data(bytes, size);
    const std::string base = makeBaseFolder();
    const std::string root = base + "/tree";
    const std::string outside = base + "/outside.txt";
    const std::string outsideText = "outside: never written\n";
    if (::mkdir(root.c_str(), 0755) != 0 || !writeFile(outside, outsideText))
        failure("cannot set up the tree");

    // Build the tree.
    std::vector<std::string> folders = {""};
    std::vector<std::string> made;
    std::set<std::string> hidden; // hidden names this input made itself
    const int steps = data.ConsumeIntegralInRange<int>(1, 24);
    for (int step = 0; step < steps && data.remaining_bytes() > 0; ++step) {
        const std::string folder =
            folders[data.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
        std::string name = pickName(data);
        const std::string relative = folder.empty() ? name : folder + '/' + name;
        const std::string path = root + '/' + relative;
        switch (data.ConsumeIntegralInRange<int>(0, 7)) {
        case 0: // a folder
            if (::mkdir(path.c_str(), 0755) == 0)
                folders.push_back(relative);
            break;
        case 1:
        case 2: // a file
            if (writeFile(path, sourceText(data)))
                made.push_back(relative);
            break;
        case 3: { // a link: to a file or folder of the tree, outside, nowhere, itself
            std::string target;
            switch (data.ConsumeIntegralInRange<int>(0, 4)) {
            case 0:
                target = made.empty() ? "nowhere" : root + '/' + made[made.size() - 1];
                break;
            case 1:
                target = outside;
                break;
            case 2:
                target = "nowhere";
                break;
            case 3:
                target = name;
                break;
            default:
                target = folders.size() > 1 ? root + '/' + folders[1] : root;
                break;
            }
            ::symlink(target.c_str(), path.c_str());
            break;
        }
        case 4: { // an existing output of an earlier file
            if (made.empty())
                break;
            const std::string source =
                made[data.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)];
            const std::string output = outputFileName(root + '/' + source);
            if (writeFile(output, "earlier\n"))
                ::chmod(output.c_str(), data.PickValueInArray({0644, 06777, 01755, 0444}));
            break;
        }
        case 5: // odd permissions
            if (!made.empty())
                ::chmod((root + '/' + made.back()).c_str(),
                        data.PickValueInArray({0, 0200, 0444, 06777}));
            else if (folders.size() > 1)
                ::chmod((root + '/' + folders.back()).c_str(),
                        data.PickValueInArray({0, 0555, 0311}));
            break;
        case 6: // a FIFO with a source name
            ::mkfifo(path.c_str(), 0644);
            break;
        default: { // a hidden file, which the walk passes over
            const std::string hiddenName = "." + name;
            const std::string hiddenPath = folder.empty() ? hiddenName : folder + '/' + hiddenName;
            if (writeFile(root + '/' + hiddenPath, "      X = 1\n"))
                hidden.insert(hiddenPath);
            break;
        }
        }
    }

    // An outside folder that a link planted in the output tree points to: nothing may appear
    // in it or change.
    const std::string outsideFolder = base + "/outside";
    if (::mkdir(outsideFolder.c_str(), 0755) != 0 ||
        !writeFile(outsideFolder + "/a.cpp", outsideText))
        failure("cannot set up the outside folder");

    BatchOptions options;
    options.paths.push_back(root);
    if (!made.empty() && data.ConsumeBool())
        options.paths.push_back(root + '/' + made.front());
    options.jobs = data.ConsumeIntegralInRange<int>(1, 4);
    options.quiet = data.ConsumeBool();
    const bool toFolder = data.ConsumeBool();
    std::vector<std::string> planted; // links planted in the output tree
    if (toFolder) {
        options.outputDirectory = base + "/out";
        const int links = data.ConsumeIntegralInRange<int>(0, 3);
        if (links > 0 && ::mkdir(options.outputDirectory.c_str(), 0755) != 0)
            failure("cannot make the output folder");
        for (int i = 0; i < links; ++i) {
            // A link where a folder of the tree (or a file's output) will be written.
            const std::string& folder =
                folders[data.ConsumeIntegralInRange<std::size_t>(0, folders.size() - 1)];
            std::string relative = folder;
            if (relative.empty() && !made.empty())
                relative =
                    outputFileName(
                        "./" + made[data.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)])
                        .substr(2);
            if (relative.empty())
                continue;
            // Its parents are real folders, so the link is met where the walk expects a folder.
            for (std::size_t slash = relative.find('/'); slash != std::string::npos;
                 slash = relative.find('/', slash + 1))
                ::mkdir((options.outputDirectory + '/' + relative.substr(0, slash)).c_str(), 0755);
            if (::symlink(outsideFolder.c_str(),
                          (options.outputDirectory + '/' + relative).c_str()) == 0)
                planted.push_back(relative);
        }
    }
    options.noClobber = data.ConsumeIntegralInRange<int>(0, 3) == 0;
    options.dryRun = data.ConsumeIntegralInRange<int>(0, 5) == 0;
    if (data.ConsumeBool())
        options.maxInputSize = data.ConsumeIntegralInRange<std::uint64_t>(0, 9000);
    std::string reportRelative;
    switch (data.ConsumeIntegralInRange<int>(0, 3)) {
    case 1:
        options.reportFile = base + "/report.md";
        break;
    case 2:
        if (!made.empty()) {
            reportRelative = made.back();
            options.reportFile = root + '/' + reportRelative;
        }
        break;
    default:
        break;
    }

    std::map<std::string, Entry> before;
    snapshot(root, std::string(), before);
    std::map<std::string, Entry> outsideBefore;
    snapshot(outsideFolder, std::string(), outsideBefore);
    std::map<std::string, Entry> writtenBefore;
    snapshot(base + "/out", std::string(), writtenBefore);

    // Messages go to a file that is read back; results to /dev/null.
    char messagesPath[] = "/tmp/fuzzBatchFiles-messages.XXXXXX";
    const int messages = ::mkstemp(messagesPath);
    ::unlink(messagesPath);
    BatchStreams streams;
    streams.input = ::open("/dev/null", O_RDONLY);
    streams.output = ::open("/dev/null", O_WRONLY);
    streams.error = messages;
    const int status = runBatch(options, streams);
    ::close(streams.input);
    ::close(streams.output);
    std::string text;
    ::lseek(messages, 0, SEEK_SET);
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(messages, buffer, sizeof buffer)) > 0)
        text.append(buffer, std::size_t(got));
    ::close(messages);
    ::unlink((base + "/report.md").c_str());

    // What must hold.
    context = "options:";
    for (const std::string& path : options.paths)
        context += " " + printableName(path);
    context += std::string(toFolder ? " -o" : "") + (options.noClobber ? " -n" : "") +
               (options.dryRun ? " --dry-run" : "") + " -j " + std::to_string(options.jobs) +
               " --max-input-size " + std::to_string(options.maxInputSize) + " --report " +
               printableName(options.reportFile) + "\nstatus " + std::to_string(status) +
               "\nmessages:\n" + text + "tree before:\n";
    for (const auto& [relative, entry] : before)
        context += std::string(1, entry.type) + " " + printableName(relative) + " (" +
                   std::to_string(entry.content.size()) + " bytes, mode " +
                   std::to_string(entry.mode) + ")\n";
    if (readFile(outside) != outsideText)
        failure("a file outside the tree changed");
    std::map<std::string, Entry> outsideAfter;
    snapshot(outsideFolder, std::string(), outsideAfter);
    if (outsideAfter.size() != outsideBefore.size() ||
        readFile(outsideFolder + "/a.cpp") != outsideText)
        failure("something was written through a link in the output tree");
    std::map<std::string, Entry> after;
    snapshot(root, std::string(), after);
    std::map<std::string, std::set<std::string>> expected; // output path -> allowed contents
    for (const auto& [relative, entry] : before) {
        if (!isSourceName(lastName(relative)))
            continue;
        std::string content = entry.content;
        if (entry.type == 'l') {
            // A link to a file is an input too: its target's bytes before the run.
            if (!entry.linksToFile)
                continue;
            content = entry.followed;
        } else if (entry.type != 'f') {
            continue;
        }
        const std::string output = toFolder ? outputFileName(base + "/out/" + relative)
                                            : outputFileName(root + '/' + relative);
        expected[output].insert(converted(content));
    }
    if (options.paths.size() > 1) {
        const std::string& direct = options.paths[1];
        const auto entry = before.find(direct.substr(root.size() + 1));
        if (entry != before.end() && entry->second.type == 'f') {
            const std::string output = toFolder ? outputFileName(base + "/out/" + lastName(direct))
                                                : outputFileName(direct);
            expected[output].insert(converted(entry->second.content));
        }
    }
    if (status != 2 && !reportRelative.empty()) {
        before.erase(reportRelative);
        after.erase(reportRelative);
    }
    for (const auto& [relative, entry] : before) {
        const auto now = after.find(relative);
        if (now == after.end())
            failure("an entry disappeared: " + printableName(relative));
        if (entry.type != now->second.type)
            failure("an entry changed its type: " + printableName(relative));
        if (entry.type == 'l' && entry.content != now->second.content)
            failure("a link changed: " + printableName(relative));
        // Every file of the tree was made here, not by f77cxx: none has a record, none may
        // be replaced.
        if (entry.type == 'f' && entry.content != now->second.content)
            failure("a file not written by f77cxx changed: " + printableName(relative));
    }
    for (const auto& [relative, entry] : after) {
        if (before.count(relative))
            continue;
        if (hiddenAnywhere(relative) && !hidden.count(relative))
            failure("a temporary file was left: " + printableName(relative));
        if (entry.type != 'f')
            failure("an unexpected entry appeared: " + printableName(relative));
        const auto allowed = expected.find(root + '/' + relative);
        if (allowed == expected.end() || !allowed->second.count(entry.content))
            failure("an output holds something unexpected: " + printableName(relative) + " (" +
                    std::to_string(entry.content.size()) + " bytes; " +
                    (allowed == expected.end()
                         ? std::string("no input maps to it")
                         : std::to_string(allowed->second.size()) + " allowed contents, first " +
                               std::to_string(allowed->second.begin()->size()) + " bytes") +
                    ")");
        if (entry.mode & 07000)
            failure("a new output has set-ID or sticky bits: " + printableName(relative));
        if (status == 2)
            failure("an output was written although the run was refused");
    }
    std::map<std::string, Entry> written;
    snapshot(base + "/out", std::string(), written);
    for (const auto& [relative, entry] : written) {
        if (hiddenAnywhere(relative) && lastName(relative) != ".f77cxx-sums")
            failure("a temporary file was left in the output folder: " + printableName(relative));
        if (entry.type == 'f') {
            const auto allowed = expected.find(base + "/out/" + relative);
            if (allowed == expected.end() || !allowed->second.count(entry.content))
                failure("an output under -o holds something unexpected: " +
                        printableName(relative));
        }
    }
    if (status != 0 && status != 1 && status != 2)
        failure("unexpected exit status " + std::to_string(status));
    const bool failed = text.find(": cannot ") != std::string::npos ||
                        text.find("dangling symbolic link") != std::string::npos ||
                        text.find("input larger than") != std::string::npos ||
                        text.find("not a regular file") != std::string::npos ||
                        text.find("would replace") != std::string::npos ||
                        text.find("is also the output of") != std::string::npos ||
                        text.find("in this run; nothing converted") != std::string::npos ||
                        text.find("changed since it was written") != std::string::npos ||
                        text.find("changed while being compared") != std::string::npos ||
                        text.find("output larger than") != std::string::npos ||
                        text.find("out of memory") != std::string::npos;
    if (status == 0 && failed)
        failure("a failure was reported with status 0:\n" + text);
    if (status == 1 && !failed)
        failure("status 1 without a reason:\n" + text);
    if (status == 2 && (options.reportFile.empty() || text.find("report") == std::string::npos))
        failure("status 2 without a refused report:\n" + text);
    // Every message names its path escaped: no raw control byte but the line ends.
    for (char c : text) {
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\n') || c == 0x7f)
            failure("a message holds a raw control byte");
    }
    if (status != 2 && !options.dryRun && data.ConsumeBool())
        secondRunAfterHandEdits(data, options, base, root, written, before, after);
    removeTree(base);
    return 0;
}
