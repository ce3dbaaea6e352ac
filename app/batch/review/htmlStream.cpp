// SPDX-License-Identifier: MIT
// The buffered page writer; after a failed write nothing more is written.
#include "app/batch/review/htmlStream.h"

#include "app/batch/review/htmlText.h"

namespace {
constexpr std::size_t pieceSize = std::size_t(64) << 10;
}

HtmlStream::HtmlStream(Writer write) : write_(std::move(write)) {
    buffer_.reserve(pieceSize + 4096);
}

void HtmlStream::spill() {
    if (buffer_.size() < pieceSize)
        return;
    if (ok_)
        ok_ = write_(buffer_.data(), buffer_.size());
    buffer_.clear();
}

HtmlStream& HtmlStream::raw(std::string_view markup) {
    buffer_.append(markup);
    spill();
    return *this;
}

HtmlStream& HtmlStream::text(std::string_view bytes) {
    appendHtmlText(buffer_, bytes);
    spill();
    return *this;
}

HtmlStream& HtmlStream::name(std::string_view bytes) {
    appendHtmlName(buffer_, bytes);
    spill();
    return *this;
}

HtmlStream& HtmlStream::href(std::string_view path) {
    appendHrefPath(buffer_, path);
    spill();
    return *this;
}

HtmlStream& HtmlStream::number(std::int64_t value) {
    char digits[24];
    int n = 0;
    const bool negative = value < 0;
    std::uint64_t magnitude = negative ? 0 - std::uint64_t(value) : std::uint64_t(value);
    do {
        digits[n++] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative)
        buffer_ += '-';
    while (n > 0)
        buffer_ += digits[--n];
    spill();
    return *this;
}

bool HtmlStream::finish() {
    if (ok_ && !buffer_.empty())
        ok_ = write_(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok_;
}
