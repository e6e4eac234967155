#include "platform/platform.h"
#include "theme/app_theme.h"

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
    // Transitions land at once: tests see end states without waiting. A test
    // that looks at an animation itself switches them on for its duration.
    tijorix::ui::AppTheme::setAnimationsEnabled(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
