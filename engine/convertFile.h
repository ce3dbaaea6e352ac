// Converts one file next to itself: the pass wrapped by the file layer.
#pragma once

#include <string>

// Converts the file at path into outputFileName(path). False when the input cannot be read, the
// output cannot be written, or the output would replace the input; reason, when given, then
// says why ("cannot read: No such file or directory").
bool convertFile(const std::string& path, std::string* reason = nullptr);
