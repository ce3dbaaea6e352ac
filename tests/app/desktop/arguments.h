// SPDX-License-Identifier: MIT
// An argument vector that outlives the call it is made for, with the program's name first.
#pragma once

#include <string>
#include <vector>

class Arguments {
  public:
    explicit Arguments(std::vector<std::string> arguments) : texts_(std::move(arguments)) {
        texts_.insert(texts_.begin(), "f77cxx");
        for (std::string& text : texts_)
            pointers_.push_back(text.data());
        pointers_.push_back(nullptr);
    }
    int count() const { return int(texts_.size()); }
    char** vector() { return pointers_.data(); }

  private:
    std::vector<std::string> texts_;
    std::vector<char*> pointers_;
};
