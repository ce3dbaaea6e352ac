// SPDX-License-Identifier: MIT
// A page written as it is made: markup and escaped text gather in a buffer that goes to the
// writer in pieces of about 64 KiB, so no page is held whole. The small writes are inline, as
// every line of a page takes several.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The decimal digits of value, written at the end of buffer.
inline std::string_view decimal(std::int64_t value, char (&buffer)[24]) {
    char* start = buffer + sizeof buffer;
    std::uint64_t magnitude = value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value);
    do {
        *--start = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        *--start = '-';
    return std::string_view(start, std::size_t(buffer + sizeof buffer - start));
}

class HtmlStream {
  public:
    using Writer = std::function<bool(const char* data, std::size_t size)>;
    explicit HtmlStream(Writer write);
    HtmlStream(const HtmlStream&) = delete;
    HtmlStream& operator=(const HtmlStream&) = delete;

    // Markup, written as it stands.
    HtmlStream& raw(std::string_view markup) {
        if (markup.size() > std::size_t(end_ - next_))
            return rawSlow(markup);
        std::memcpy(next_, markup.data(), markup.size());
        next_ += markup.size();
        return *this;
    }
    HtmlStream& number(std::int64_t value) {
        char digits[24];
        return raw(decimal(value, digits));
    }
    // Text of a source or output line (see appendHtmlText).
    HtmlStream& text(std::string_view bytes);
    // A file name in text (see appendHtmlName).
    HtmlStream& name(std::string_view bytes);
    // A relative path inside an href (see appendHrefPath).
    HtmlStream& href(std::string_view path);

    // Hands over what is left; false when any write failed.
    bool finish();

  private:
    HtmlStream& rawSlow(std::string_view markup);
    void spill();
    Writer write_;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* end_;
    bool ok_ = true;
};
