// SPDX-License-Identifier: MIT
// Fuzz target over the in-memory pass.
#include "emit/conversionPass.h"
#include "fuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text;
    ConversionOptions options;
    if (!decodeFuzzInput(data, size, text, options))
        return 0;
    CountingSink sink;
    convertText(text, options, sink);
    return 0;
}
