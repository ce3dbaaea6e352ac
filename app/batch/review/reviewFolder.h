// SPDX-License-Identifier: MIT
// The review folder: whether a folder may take a review, the names of the pages in it, its
// subfolders (made without following links) and the writing of its files like outputs.
#pragma once

#include "app/batch/review/htmlStream.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

enum class ReviewFolderState { Missing, Usable, NotAReview };

// Missing; Usable when it is a folder (not a link) that is empty or holds an earlier review and
// nothing else (its index page, stylesheet and files/ folder); NotAReview otherwise.
ReviewFolderState reviewFolderState(const std::string& folder);

// Creates the folder (and its parents) and its files/ folder; false with the reason otherwise.
bool prepareReviewFolder(const std::string& folder, std::string* reason);

// The page names under files/ of the inputs, by their paths relative to what was named on the
// command line: the path plus ".html", with "." and ".." components renamed so that a page
// always stays inside the folder, and "~2", "~3" before ".html" for a name already taken.
std::vector<std::string> reviewPageNames(const std::vector<std::string>& relativePaths);

// From a page under files/ back to the review folder: "../" for "a.f.html", "../../" for
// "sub/a.f.html".
std::string reviewRootHref(const std::string& pageName);

// Writes folder/name through a temporary file renamed into place, never through a link; the
// folders between are made as needed and must not be links. fill writes the content; false
// with the reason when anything failed, the earlier file (if any) then untouched. A new file
// gets none of the permission bits widest lacks (a page showing an input's lines is no more
// readable than the input).
bool writeReviewFile(const std::string& folder, const std::string& name,
                     const std::function<bool(HtmlStream&)>& fill, std::string* reason,
                     mode_t widest = 0777);
