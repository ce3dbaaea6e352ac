// SPDX-License-Identifier: MIT
// How the lines of a file are read: whether "!" starts a comment, and whether typed unit
// headers name units.
#pragma once

#include "source/bangComment.h"
#include "syntax/unitHeader.h"

struct LineDialect {
    BangComments bangComments = BangComments::Ignored;
    UnitHeaders unitHeaders = UnitHeaders::ByKeyword;
};
