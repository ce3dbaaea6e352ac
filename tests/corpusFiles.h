// SPDX-License-Identifier: MIT
// The LAPACK corpus that the corpus suites read, when it can be had.
#pragma once

#include <string>
#include <vector>

// The folder that the fixture which fetched the corpus left in its file; run alone, a suite
// asks for a corpus already on the machine. Empty when there is none.
std::string corpusFolder();

// Every .f and .F file under the corpus folder, hidden ones left out, sorted.
std::vector<std::string> corpusFiles();
