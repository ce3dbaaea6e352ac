// SPDX-License-Identifier: MIT
// What a conversion in the typed mode is handed beside the bytes of its file: the tree the run
// scanned and the scan of this very file, so that each statement knows its unit.
#pragma once

#include "convert/typed/typedTable.h"

struct TypedInput {
    const TypedTree& tree;
    const TypedFile& file;
};
