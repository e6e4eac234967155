#include "platform/platform.h"
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    // Widgets need a platform; without a display use the offscreen one so
    // that test discovery and CI runs work headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
