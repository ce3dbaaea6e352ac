// SPDX-License-Identifier: MIT
// The files the typed mode writes at the root of an output tree beside the outputs: f77cxx.hpp,
// the prototypes of every unit of the tree, which every typed output includes, and
// f77cxx/fortran.hpp, the runtime that header includes, so that the outputs compile with that
// root as their one include folder.
#pragma once

#include "io/convertOneFile.h"

#include <string>
#include <string_view>
#include <vector>

constexpr const char* typedHeaderName = "f77cxx.hpp";
constexpr const char* runtimeFolderName = "f77cxx";
constexpr const char* runtimeHeaderName = "fortran.hpp";

struct TreeFileResult {
    std::string path; // as rootPath names it: "OUT/f77cxx.hpp", "OUT/f77cxx/fortran.hpp"
    FileResult result;
    bool leftAlone = false; // with ExistingFile::LeaveAlone: something was there already
};

// What happens where something of the name exists already: written over as the output ladder
// says, or left alone whatever it is (--no-clobber).
enum class ExistingFile { Write, LeaveAlone };

// The path of name in the folder rootPath ("." and "" give name itself).
std::string treeFilePath(const std::string& rootPath, std::string_view name);

// Writes both files into root, an open folder that rootPath names: the header text and the
// runtime's bytes, its folder made when missing and entered without following a link. Each is
// written as an output is (through a temporary file, with its record; policy and changed say
// what happens to an existing one, unless existing leaves it alone). Returns both results,
// f77cxx.hpp first.
std::vector<TreeFileResult> writeTypedTreeFiles(int root, const std::string& rootPath,
                                                std::string_view header, WritePolicy policy,
                                                ChangedOutput changed,
                                                ExistingFile existing = ExistingFile::Write);
