// SPDX-License-Identifier: MIT
// Joins the files' units into a tree and decides which dummies are written.
#include "convert/typed/writeAnalysis.h"

TypedTree buildTypedTree(std::vector<TypedFile> files) {
    TypedTree tree;
    tree.files = std::move(files);
    return tree;
}
