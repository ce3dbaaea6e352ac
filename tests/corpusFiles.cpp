// SPDX-License-Identifier: MIT
// The corpus folder as the fetching fixture left it, and the source files under it.
#include "corpusFiles.h"

#include "testFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

// Locates the corpus folder and lists the sources in it. A path file left by the fixture wins;
// without one, the get-lapack script is run and its output is the path. corpusFiles treats an
// empty or unusable folder as no corpus and returns an empty list.
std::string corpusFolder() {
    std::string folder;
    if (existsAt(F77CXX_CORPUS_FOLDER_FILE)) {
        folder = readRawBytes(F77CXX_CORPUS_FOLDER_FILE);
    } else if (FILE* pipe = ::popen(F77CXX_SHARED_DIR "/corpus/get-lapack", "r")) {
        char buffer[4096];
        std::size_t read = 0;
        while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            folder.append(buffer, read);
        // A nonzero exit status discards what was printed, so partial output is not taken for a
        // path.
        if (::pclose(pipe) != 0)
            folder.clear();
    }
    while (!folder.empty() && (folder.back() == '\n' || folder.back() == ' '))
        folder.pop_back();
    return folder;
}

std::vector<std::string> corpusFiles() {
    std::vector<std::string> files;
    const std::string folder = corpusFolder();
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return files;
    namespace fs = std::filesystem;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Skipping a hidden folder alone would still descend into it, so recursion is switched off
        // before moving on.
        if (!name.empty() && name[0] == '.') {
            if (it->is_directory(error))
                it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if ((extension == ".f" || extension == ".F") && it->is_regular_file(error))
            files.push_back(it->path().string());
    }
    // Directory iteration has no specified order; sorting keeps the list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}
