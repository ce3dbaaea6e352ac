// SPDX-License-Identifier: MIT
// Turns a fuzz input into settings and a source text: the first six bytes choose the settings
// (extreme line lengths and indentation among them), the rest is the source. Shared by the
// fuzz target and the test that replays the inputs that once failed.
#pragma once

#include "convert/options.h"
#include "emit/lineSink.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Counts the output instead of keeping it.
class CountingSink : public LineSink {
  public:
    void writeLine(std::string_view first, std::string_view second) override {
        bytes += first.size() + second.size() + 1;
    }
    std::size_t bytes = 0;
};

template <typename T, std::size_t N> const T& pickSetting(const T (&values)[N], std::uint8_t byte) {
    return values[byte % N];
}

// Sets options from the input and returns the source text; false when too short.
inline bool decodeFuzzInput(const std::uint8_t* data, std::size_t size, std::string& text,
                            ConversionOptions& options) {
    static const int maxLengths[] = {85, 0,  1,  4,  5,    6,       14,     15,
                                     16, 20, 72, -1, -100, INT_MIN, INT_MAX};
    static const int indentLengths[] = {2, 0, 1, -1, 3, 100, 2000000000, INT_MAX, INT_MIN};
    static const int autoDec[] = {1, 0, -1, INT_MIN};
    static const char* const ends[] = {";", "", " ;", ";;", "%s"};
    static const char* const labels[] = {"cont", "", "L", "%s%n"};
    static const char* const units[] = {" ", "", "\t", "((", "  ", ") ,"};
    if (size < 6)
        return false;
    ConversionOptions settings;
    settings.MaxLineLength = pickSetting(maxLengths, data[0]);
    settings.IndentLength = pickSetting(indentLengths, data[1]);
    settings.AutoDecIndex = pickSetting(autoDec, data[2]);
    settings.EndOfStatement = pickSetting(ends, data[3]);
    settings.GotoLabel = pickSetting(labels, data[4]);
    settings.IndentString = pickSetting(units, data[5]);
    if (data[3] & 0x80)
        settings.FileHeader = {"// header"};
    if (data[4] & 0x80)
        settings.ProgramHeader = {"//", "// unit"};
    options = settings;
    text.assign(reinterpret_cast<const char*>(data + 6), size - 6);
    return true;
}

// A bounded sample conversion after the settings file set whatever it set.
inline std::string_view fuzzSampleSource() {
    return "      SUBROUTINE S(A,B)\n      INTEGER A\n      IF (A .GT. 1) THEN\n"
           "      DO 10 I = 1, N\n      CALL F(A, B, 'X')\n   10 CONTINUE\n      END IF\n      "
           "END\n";
}

inline void boundSettingsForSample(ConversionOptions& options) {
    if (std::int64_t(options.IndentLength) * std::int64_t(options.IndentString.size()) > 100000)
        options.IndentLength = 1;
}
