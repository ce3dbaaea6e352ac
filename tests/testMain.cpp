// SPDX-License-Identifier: MIT
// Test entry point: a core application object and the offscreen platform, so that no suite
// ever needs a display (the test binaries also run while the build lists their tests).
#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
