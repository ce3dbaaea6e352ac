// SPDX-License-Identifier: MIT
// The buffered page writer; after a failed write nothing more is written.
#include "app/batch/review/htmlStream.h"

#include "app/batch/review/htmlText.h"

namespace {
// Gathers page text in one fixed buffer and passes it on when the next piece does not fit; the
// first failed write sticks in ok_, and finish reports it.
constexpr std::size_t pieceSize = std::size_t(64) << 10;
}

HtmlStream::HtmlStream(Writer write)
    : write_(std::move(write)), buffer_(new char[pieceSize]), next_(buffer_.get()),
      end_(buffer_.get() + pieceSize) {}

void HtmlStream::spill() {
    const std::size_t size = std::size_t(next_ - buffer_.get());
    if (ok_ && size > 0)
        ok_ = write_(buffer_.get(), size);
    // Emptied even after a failure, so callers can go on without checking and raw still finds
    // room.
    next_ = buffer_.get();
}

HtmlStream& HtmlStream::rawSlow(std::string_view markup) {
    spill();
    // The buffer is empty now, so up to 65,536 bytes fit and raw cannot come back here.
    if (markup.size() <= pieceSize)
        return raw(markup);
    // Longer than a piece: handed over as it is.
    if (ok_)
        ok_ = write_(markup.data(), markup.size());
    return *this;
}

HtmlStream& HtmlStream::text(std::string_view bytes) {
    writeHtmlText(*this, bytes);
    return *this;
}

HtmlStream& HtmlStream::name(std::string_view bytes) {
    std::string text;
    appendHtmlName(text, bytes);
    return raw(text);
}

HtmlStream& HtmlStream::href(std::string_view path) {
    std::string text;
    appendHrefPath(text, path);
    return raw(text);
}

bool HtmlStream::finish() {
    // Nothing is flushed on destruction, so the last piece depends on this call.
    spill();
    return ok_;
}
