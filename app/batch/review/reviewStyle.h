// SPDX-License-Identifier: MIT
// What every review page shares: the start of its head, the stylesheet and the index's sort
// script.
#pragma once

#include "app/batch/review/htmlStream.h"

#include <string_view>

// The stylesheet's name in the review folder.
constexpr std::string_view reviewStyleName = "review.css";

// Writes the start of a page up to and including "<title>": the document type, the one-byte
// character set and the generator line by which a folder is known as a review.
void writeReviewHeadStart(HtmlStream& out);
// The same bytes as a text, for recognising an earlier review's index.
std::string_view reviewHeadStart();

std::string_view reviewStyleSheet();
// Sorts the index table by a column when its heading is clicked; the page reads without it.
std::string_view reviewSortScript();
