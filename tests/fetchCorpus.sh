#!/bin/sh
# SPDX-License-Identifier: MIT
# Test fixture: fetches the LAPACK corpus once, before the suites that read it, and writes its
# folder into the file named by $1 (empty when it cannot be had, so those suites skip).
out=$1
script=$2
rm -f "$out"
if folder=$("$script" 2>/dev/null) && [ -d "$folder" ]; then
  printf '%s\n' "$folder" > "$out"
  echo "corpus: $folder"
else
  : > "$out"
  echo "corpus: cannot be fetched; the corpus tests are skipped"
fi
exit 0
