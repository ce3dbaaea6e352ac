// SPDX-License-Identifier: MIT
// The converted declarations of a unit that are not written yet, held in one buffer, and the
// search of the COMMON rule over them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PendingDeclarations {
  public:
    PendingDeclarations() = default;
    PendingDeclarations(std::initializer_list<std::string_view> entries);

    void append(std::string_view entry);
    void clear();
    bool empty() const { return ends_.empty(); }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const;
    std::vector<std::string> toVector() const;

    static constexpr std::size_t none = std::size_t(-1);
    // The first entry, in list order, that contains key (case-sensitive); none when there is
    // none. Keys begin with a blank, so the search only looks where entries have one; long lists
    // are searched through an index, so a COMMON of many names stays near-linear.
    std::size_t firstContaining(std::string_view key);

  private:
    std::string text_;
    std::vector<std::size_t> ends_;

    // For one key length: each text of that length that starts at a blank of an entry, with the
    // first entry holding it. Views point into text_ as it was when they were made.
    struct LengthIndex {
        std::size_t length = 0;
        std::size_t indexedEntries = 0;
        std::unordered_map<std::string_view, std::uint32_t> first;
    };
    std::vector<LengthIndex> index_;
    const char* indexedBuffer_ = nullptr;
};
