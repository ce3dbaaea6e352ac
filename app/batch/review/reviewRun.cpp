// SPDX-License-Identifier: MIT
// The review folder around a run. The index is written last, so a folder whose run was stopped
// keeps the index of the review before it (or none), never one naming pages not yet written.
#include "app/batch/review/reviewRun.h"

#include "app/batch/review/reviewFolder.h"
#include "app/batch/review/reviewStyle.h"
#include "io/fileIo.h"

#include <ctime>

std::string prepareReview(const std::string& folder) {
    const std::string name = printableName(folder);
    if (reviewFolderState(folder) == ReviewFolderState::NotAReview)
        return "review folder " + name + " exists and is not a review";
    std::string reason;
    if (!prepareReviewFolder(folder, &reason))
        return "cannot make the review folder " + name + ": " + reason;
    return std::string();
}

std::vector<std::pair<std::string, std::string>> reviewSettings(const ConversionOptions& settings) {
    const auto quoted = [](const std::string& text) { return '"' + text + '"'; };
    const auto block = [](const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines)
            text += line + '\n';
        return text.empty() ? std::string("none") : text;
    };
    std::vector<std::pair<std::string, std::string>> rows = {
        {"EndOfStatement", quoted(settings.EndOfStatement)},
        {"GotoLabel", quoted(settings.GotoLabel)},
        {"IndentString", quoted(settings.IndentString)},
        {"IndentLength", std::to_string(settings.IndentLength)},
        {"AutoDecIndex", std::to_string(settings.AutoDecIndex)},
        {"MaxLineLength", std::to_string(settings.MaxLineLength)},
        {"StructuredBlocks", std::to_string(settings.StructuredBlocks)},
    };
    // The modes added later are listed only when they are on: pages made without them stay as
    // they were.
    if (settings.CxxForms != 0)
        rows.push_back({"CxxForms", std::to_string(settings.CxxForms)});
    if (settings.TypedUnits != 0)
        rows.push_back({"TypedUnits", std::to_string(settings.TypedUnits)});
    rows.push_back({"FileHeader", block(settings.FileHeader)});
    rows.push_back({"ProgramHeader", block(settings.ProgramHeader)});
    return rows;
}

std::string reviewDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char text[32] = "";
    if (::localtime_r(&now, &local))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

bool finishReview(const std::string& folder, const ReviewRun& run,
                  const std::vector<ReviewIndexEntry>& entries, std::string* reason) {
    const bool style = writeReviewFile(
        folder, std::string(reviewStyleName),
        [](HtmlStream& out) { return out.raw(reviewStyleSheet()).finish(); }, reason);
    return style &&
           writeReviewFile(
               folder, "index.html",
               [&](HtmlStream& out) { return writeReviewIndex(run, entries, out); }, reason);
}
