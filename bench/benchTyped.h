// SPDX-License-Identifier: MIT
// The typed mode's conversion of the benchmark corpus, as the batch program runs it: every file
// scanned, the tree built and its header written, then each file converted with its scan.
#pragma once

#include "benchCorpus.h"

#include <cstddef>

// Converts the whole corpus in the typed mode; the bytes written, header included.
std::size_t convertCorpusTyped(const Corpus& corpus);
