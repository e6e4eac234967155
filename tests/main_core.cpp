#include "platform/platform.h"
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    // No widgets here, but documents (the invoice PDF) are drawn with Qt's
    // painting, which needs a GUI application for its fonts. Without a
    // display use the offscreen platform so that test discovery and CI runs
    // work headless.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
