// SPDX-License-Identifier: MIT
// The table of temporary files that SIGINT, SIGTERM, SIGHUP and SIGQUIT (and SIGPIPE and SIGXFSZ
// when another process sends them) remove before the process ends.
// A creation is announced before the file is made and entered in the table, so that a signal
// arriving on any thread never leaves a temporary file behind.
#pragma once

#include <string>

// Installs the signal handlers that remove temporary files (done by the first creation;
// callable earlier). Signals the process ignores stay ignored.
void installTemporaryFileCleanup();

// One creation of a temporary file at a given path, entered in the table from before the file
// is made until it is renamed away, removed or forgotten.
class TemporaryEntry {
  public:
    TemporaryEntry() = default;
    ~TemporaryEntry() { forget(); }
    TemporaryEntry(const TemporaryEntry&) = delete;
    TemporaryEntry& operator=(const TemporaryEntry&) = delete;

    // Announces a creation at path; false when the process is ending (nothing may be created
    // any more). Every successful begin is followed by created or abandoned.
    bool begin(const std::string& path);
    // The file now exists: the handler removes it from here on.
    void created();
    // The file was not made.
    void abandoned();
    // The file is gone or renamed into place: the handler leaves the path alone.
    void forget();

  private:
    int slot_ = -1;
};
