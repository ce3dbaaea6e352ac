// SPDX-License-Identifier: MIT
// A page written as it is made: markup and escaped text gather in a buffer that goes to the
// writer in pieces of about 64 KiB, so no page is held whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class HtmlStream {
  public:
    using Writer = std::function<bool(const char* data, std::size_t size)>;
    explicit HtmlStream(Writer write);

    // Markup, written as it stands.
    HtmlStream& raw(std::string_view markup);
    // Text of a source or output line (see appendHtmlText).
    HtmlStream& text(std::string_view bytes);
    // A file name in text (see appendHtmlName).
    HtmlStream& name(std::string_view bytes);
    // A relative path inside an href (see appendHrefPath).
    HtmlStream& href(std::string_view path);
    HtmlStream& number(std::int64_t value);

    // Hands over what is left; false when any write failed.
    bool finish();

  private:
    void spill();
    Writer write_;
    std::string buffer_;
    bool ok_ = true;
};
