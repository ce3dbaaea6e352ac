// SPDX-License-Identifier: MIT
// Joins the files' units into a tree: the signature of every procedure called (of the tree,
// or read off a call when outside it), the COMMON blocks, and which dummies are written,
// decided over the whole tree to a fixpoint.
#pragma once

#include "convert/typed/typedTable.h"

#include <vector>

TypedTree buildTypedTree(std::vector<TypedFile> files);
