// SPDX-License-Identifier: MIT
// Progress on standard error: one line redrawn in place on a terminal that can do it, plain
// lines otherwise.
#pragma once

#include "app/batch/batchStreams.h"

#include <cstddef>
#include <string>

class Progress {
  public:
    Progress(BatchStreams& streams, bool enabled, std::size_t total);
    // "[done/total] path".
    void show(std::size_t done, const std::string& path);
    // Clears a redrawn line before a message, so the two never share a line.
    void clear();

  private:
    BatchStreams& streams_;
    bool enabled_;
    bool terminal_;
    std::size_t total_;
};
