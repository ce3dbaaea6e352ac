// SPDX-License-Identifier: MIT
// Path algebra of the batch program, on the bytes of the paths alone.
#include "app/batch/batchPaths.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

// The comparison is case-sensitive and looks at the ending alone, so "a.F" matches and "a.FOR"
// does not.
bool isSourceName(const std::string& name) {
    const auto endsWith = [&](const char* suffix) {
        const std::size_t n = std::char_traits<char>::length(suffix);
        return name.size() >= n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".F") || endsWith(".f") || endsWith(".h");
}

std::string join(const std::string& directory, const std::string& name) {
    // An empty directory must not add a slash, or the relative name would turn into a path from
    // the root.
    if (directory.empty())
        return name;
    return directory.back() == '/' ? directory + name : directory + '/' + name;
}

// The path without trailing slashes ("/" stays).
std::string withoutTrailingSlashes(std::string path) {
    // Stopping at one character keeps the root: "a//" becomes "a" and "//" becomes "/".
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// "src/a/" gives "a"; the root gives an empty string, since nothing follows its slash.
std::string lastComponent(const std::string& path) {
    const std::string clean = withoutTrailingSlashes(path);
    const std::size_t slash = clean.rfind('/');
    return slash == std::string::npos ? clean : clean.substr(slash + 1);
}

std::string currentDirectory() {
    std::string buffer(4096, '\0');
    // Only ERANGE means that the buffer is too small, so it is doubled and the call repeated; any
    // other error gives up.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::string();
        buffer.resize(buffer.size() * 2);
    }
    // Going through c_str() cuts the string at the terminator and drops the unused rest of the
    // buffer.
    return std::string(buffer.c_str());
}

std::string cleanAbsolute(const std::string& path, const std::string& workingDirectory) {
    const std::string full = !path.empty() && path[0] == '/' ? path : workingDirectory + '/' + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The end position is included so that a trailing slash yields one last empty part, which is
    // ignored.
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos)
            end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            // At the root ".." has nothing to remove and stays there: "/../a" gives "/a".
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& part : parts)
        result += '/' + part;
    return result.empty() ? std::string("/") : result;
}
