// SPDX-License-Identifier: MIT
// A file's review page, written by the worker that converted the file, right after the pass.
#include "app/batch/review/fileReview.h"

#include "app/batch/review/reviewFolder.h"
#include "source/sourceLines.h"

namespace {
// Lines the conversion emits go through a tee to the real output and into a spool, and the page is
// built from that spool once the pass is over. The order is sinkBefore, the pass, which also fills
// the origins record, writePage, and then indexEntry, which reads the counts and the outcome left
// behind.
constexpr const char* pagesFolder = "files/";
}

void FileReview::Tee::writeLine(std::string_view first, std::string_view second) {
    // The spool's result is dropped here: a failed spool remembers its failure for rewind, and the
    // real output goes on.
    next_.writeLine(first, second);
    spool_.writeLine(first, second);
}

FileReview::FileReview(std::string folder, std::string pageName)
    : folder_(std::move(folder)), pageName_(std::move(pageName)), spool_(folder_) {}

LineSink& FileReview::sinkBefore(LineSink& output, std::size_t inputSize) {
    // Guesses a quarter more than the input: 400,000 bytes reserve 500,000, cut to the spool's
    // memory limit.
    spool_.expect(inputSize + inputSize / 4);
    // The tee lives in this object and refers to output, so both must outlast the pass.
    tee_.emplace(output, spool_);
    return *tee_;
}

namespace {

std::vector<ReviewRepair> repairsOf(const std::vector<ForcedClose>& forcedCloses) {
    std::vector<ReviewRepair> repairs;
    repairs.reserve(forcedCloses.size());
    for (const ForcedClose& close : forcedCloses)
        repairs.push_back({close.openedAt, close.closedAt, blockTypeName(close.type),
                           closeCauseName(close.cause)});
    return repairs;
}

} // namespace

bool FileReview::writePageTo(HtmlStream& out, std::string_view path, std::string_view bytes,
                             const std::vector<ForcedClose>& forcedCloses) {
    const std::vector<ReviewRepair> repairs = repairsOf(forcedCloses);
    // Counted before the spool is tried, so the index row has the number even when the rewind
    // fails.
    repairs_ = std::int64_t(repairs.size());
    if (!spool_.rewind())
        return false;
    const std::vector<std::string_view> lines = splitSourceLines(bytes);
    const std::string root = reviewRootHref(pageName_);
    return writeReviewPage({path, lines, origins_, repairs, root}, spool_, out);
}

bool FileReview::writePage(std::string_view path, std::string_view bytes,
                           const std::vector<ForcedClose>& forcedCloses, mode_t widest,
                           std::string* reason) {
    written_ = writeReviewFile(
        folder_, pagesFolder + pageName_,
        [&](HtmlStream& out) { return writePageTo(out, path, bytes, forcedCloses); }, reason,
        widest);
    // The spool's own reason replaces whatever was set, as the page callback can only return
    // false.
    if (!written_ && reason && !spool_.reason().empty())
        *reason = spool_.reason();
    return written_;
}

ReviewIndexEntry FileReview::indexEntry(std::string path) const {
    ReviewIndexEntry entry;
    entry.path = std::move(path);
    if (written_)
        entry.page = pageName_;
    entry.sourceLines = origins_.sourceLines;
    entry.outputLines = origins_.outputLines;
    entry.keptLines = std::int64_t(origins_.keptLines.size());
    entry.repairs = repairs_;
    return entry;
}
