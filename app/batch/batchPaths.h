// SPDX-License-Identifier: MIT
// Path algebra of the batch program: names are bytes, and nothing here looks at the disk but
// the working directory.
#pragma once

#include <string>

// Whether a file name is an input to look for: *.F, *.f or *.h.
bool isSourceName(const std::string& name);
// directory + "/" + name, without doubling a slash the directory ends with.
std::string join(const std::string& directory, const std::string& name);
// The path without trailing slashes ("/" stays).
std::string withoutTrailingSlashes(std::string path);
// The last component of the path, trailing slashes aside.
std::string lastComponent(const std::string& path);
// The working directory, read once per run; empty when it cannot be read.
std::string currentDirectory();
// The absolute path with ".", ".." and repeated slashes resolved as text; a relative path is
// taken from the working directory given.
std::string cleanAbsolute(const std::string& path, const std::string& workingDirectory);
