// SPDX-License-Identifier: MIT
// Lets a few threads at a time make new directory entries (create, link, rename), for the
// writers of outputs.
#pragma once

// Held around one creation; waits while the others hold all the turns.
class CreationPermit {
  public:
    CreationPermit();
    ~CreationPermit();
    CreationPermit(const CreationPermit&) = delete;
    CreationPermit& operator=(const CreationPermit&) = delete;
};
