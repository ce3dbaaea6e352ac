// Replays every fuzz input that once failed, through the same decoding as the fuzz targets.
#include "app/infoFile.h"
#include "engine/conversionPass.h"
#include "fuzz/fuzzInput.h"
#include "testSupport.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

QStringList inputs(const char* kind) {
    const QDir dir(QStringLiteral(F77CXX_TEST_DATA "/../fuzz/regressions/") +
                   QString::fromLatin1(kind));
    QStringList files;
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

TEST(FuzzRegressions, PassInputs) {
    SettingsGuard guard;
    for (const QString& file : inputs("pass")) {
        const QByteArray bytes = readBytes(file);
        std::string text;
        if (!decodeFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                             std::size_t(bytes.size()), text))
            continue;
        CountingSink sink;
        convertText(text, sink);
        SUCCEED() << file.toStdString();
    }
}

TEST(FuzzRegressions, InfoFileInputs) {
    SettingsGuard guard;
    for (const QString& file : inputs("info")) {
        conversionSettings = ConversionSettings();
        readInfoText(QString::fromLatin1(readBytes(file)));
        boundSettingsForSample();
        CountingSink sink;
        EXPECT_TRUE(convertText(fuzzSampleSource(), sink)) << file.toStdString();
    }
}

} // namespace
