// SPDX-License-Identifier: MIT
// Files and folders for the suites that need no toolkit: names are bytes, and everything goes
// through the system calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A fresh folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    bool valid() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;
    // The names in the folder, hidden ones too, sorted.
    std::vector<std::string> names() const;

  private:
    std::string path_;
};

// The working directory changed for as long as this lives.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    bool changed() const { return !previous_.empty(); }

  private:
    std::string previous_;
};

// The bytes of the file, or "<missing>" when it cannot be opened.
std::string readRawBytes(const std::string& path);
// Writes the file named by bytes, replacing its content.
bool writeRawBytes(const std::string& path, const std::string& bytes);
// Whether anything is at the name, a dangling link too.
bool existsAt(const std::string& path);
// Whether the name is a plain file.
bool isPlainFile(const std::string& path);
// The names of the plain files in the folder (links to plain files too), hidden ones too, sorted.
std::vector<std::string> filesIn(const std::string& folder);
// The folder of the suites' data files + "/" + name.
std::string testDataFile(std::string_view name);
// The program of that name in PATH, or empty.
std::string findInPath(const std::string& name);
