// SPDX-License-Identifier: MIT
// The items of a comma-separated list, read at the commas that stand outside parentheses,
// brackets and character constants: «A(1,2), B» holds two items, not three.
#pragma once

#include <cstddef>
#include <string_view>

// Reads one item after another without building a list. Items keep their blanks; an empty
// item (two commas in a row) is handed back like any other.
class ListItems {
  public:
    explicit ListItems(std::string_view text) : text_(text) {}
    // The next item; false when the list is done.
    bool next(std::string_view& item);

  private:
    std::string_view text_;
    std::size_t position_ = 0;
    bool done_ = false;
};

// Position of the ")" that closes the "(" at open, skipping character constants and nested
// groups; npos when the group never closes.
std::size_t closingParenthesis(std::string_view text, std::size_t open);
