// SPDX-License-Identifier: MIT
// The review's part in a batch run: the folder checked and made before anything is converted,
// and the index and stylesheet written once every file is done.
#pragma once

#include "app/batch/review/reviewIndex.h"
#include "convert/options.h"

#include <string>
#include <vector>

// Checks and makes the review folder before the run converts anything. Empty when the review
// can be written; otherwise the message ("review folder DIR exists and is not a review").
std::string prepareReview(const std::string& folder);

// The settings of the run as the index shows them, in the settings file's form.
std::vector<std::pair<std::string, std::string>> reviewSettings(const ConversionOptions& settings);
// The local date and time, "2026-12-21 18:00".
std::string reviewDate();

// Writes the stylesheet and then the index; false with the reason.
bool finishReview(const std::string& folder, const ReviewRun& run,
                  const std::vector<ReviewIndexEntry>& entries, std::string* reason);
