// SPDX-License-Identifier: MIT
// Fuzz target over the settings-file reader, followed by a short conversion with whatever
// settings it left behind.
#include "io/infoFile.h"
#include "emit/conversionPass.h"
#include "fuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    conversionSettings = ConversionSettings();
    readInfoBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    boundSettingsForSample();
    CountingSink sink;
    convertText(fuzzSampleSource(), sink);
    return 0;
}
