// SPDX-License-Identifier: MIT
// How a file's blocks are closed: by the counted rules alone, or following the FORTRAN structure
// (StructuredBlocks). Chosen once per file from the options.
#pragma once

enum class BlockMode { Counted, Structured };
