#!/bin/sh
# SPDX-License-Identifier: MIT
# Converts the routines of a fixture tree with --typed, builds them with the tree's C++ driver and
# the originals with its FORTRAN driver (gfortran), runs both and compares what they print: every
# result as the bits of its value, so the outputs are equal only when the conversions compute
# what the FORTRAN computes, bit for bit. Skips (77) without gfortran.
# usage: typedAgainstFortran.sh BATCH_PROGRAM FIXTURE_FOLDER WORK_FOLDER
set -eu
batch=$1
fixture=$2
work=$3
command -v gfortran >/dev/null 2>&1 || { echo "gfortran not found: skipped"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
"$batch" -q --no-info --typed -o "$work/out" "$fixture/src"
# Every output compiles with the strictest warnings, on its own and linked with the driver.
g++ -std=c++17 -O2 -Wall -Wextra -Werror -I "$work/out" -o "$work/typed" "$fixture/driver.cpp" \
  "$work"/out/*.cpp
gfortran -O2 -o "$work/fortran" "$fixture/driver.f" "$fixture"/src/*.f
"$work/typed" > "$work/typed.txt"
"$work/fortran" > "$work/fortran.txt"
if ! diff "$work/fortran.txt" "$work/typed.txt" > "$work/differences.txt"; then
  echo "the typed conversions print other results than the FORTRAN (< FORTRAN, > C++):"
  head -40 "$work/differences.txt"
  exit 1
fi
echo "$(wc -l < "$work/fortran.txt") results equal in every bit"
