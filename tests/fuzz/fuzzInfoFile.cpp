// SPDX-License-Identifier: MIT
// Fuzz target over the settings-file reader, followed by a short conversion with whatever
// settings it left behind.
#include "emit/conversionPass.h"
#include "fuzzInput.h"
#include "io/infoFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ConversionOptions options;
    readInfoBytes(std::string_view(reinterpret_cast<const char*>(data), size), options);
    boundSettingsForSample(options);
    CountingSink sink;
    convertText(fuzzSampleSource(), options, sink);
    return 0;
}
