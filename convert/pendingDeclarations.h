// SPDX-License-Identifier: MIT
// The converted declarations of a unit that are not written yet, held in one buffer, and the
// names that PARAMETER statements take out of them.
#pragma once

#include "convert/declarators.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class PendingDeclarations {
  public:
    PendingDeclarations() = default;
    PendingDeclarations(std::initializer_list<std::string_view> entries);

    // line: the 1-based source line of the statement it comes from, kept for the record of
    // where output lines came from; 0 for none.
    void append(std::string_view entry, std::int64_t line = 0);
    void clear();
    bool empty() const { return ends_.empty(); }
    std::size_t size() const { return ends_.size(); }
    std::string_view operator[](std::size_t i) const;
    std::int64_t lineOf(std::size_t i) const { return lines_[i]; }
    std::vector<std::string> toVector() const;

    // Takes the declarators named in names out of every entry, each of which ends in an end of
    // statement of endSize characters; an entry left with none is dropped.
    void removeNames(const NameSet& names, std::size_t endSize);

  private:
    std::string text_;
    std::vector<std::size_t> ends_;
    std::vector<std::int64_t> lines_;
};
