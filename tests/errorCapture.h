// SPDX-License-Identifier: MIT
// Collects the debug-output lines written while it lives, by sending standard error to a
// temporary file and reading it back; no toolkit needed.
#pragma once

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

class ErrorCapture {
  public:
    ErrorCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~ErrorCapture() { restore(); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    // The lines written so far, as bytes, without their line ends.
    std::vector<std::string> lines() {
        std::fflush(stderr);
        std::string text;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0)
            text.append(buffer, n);
        std::fseek(file_, 0, SEEK_END);
        std::vector<std::string> result;
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            result.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return result;
    }

  private:
    void restore() {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        if (file_) {
            std::fclose(file_);
            file_ = nullptr;
        }
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};
