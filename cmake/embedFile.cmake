# SPDX-License-Identifier: MIT
# Writes OUTPUT, a C++ source that defines FUNCTION() returning the bytes of INPUT, so that a
# program carries a file's exact bytes instead of reading it from the source tree at run time.
# Run as: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -DHEADER=... -P embedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
file(WRITE "${OUTPUT}.new"
  "// Generated at build time from the runtime header; do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace {\nconst char embedded[] = {\n    ${bytes}'\\0'};\n}\n\n"
  "std::string_view ${FUNCTION}() {\n    return std::string_view(embedded, ${size});\n}\n")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
