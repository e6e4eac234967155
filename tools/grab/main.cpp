// tijorix_grab: renders the screens into PNG files for a person to look at.
//
//   tijorix_grab <folder> [--gtest_filter=Scene*]
//
// Each scene is a gtest case over the same fixtures as the UI tests (a
// private data folder, a fixed clock), so a scene builds exactly the shop it
// needs. Not part of CTest: nothing is compared, the pictures are the output.
#include "grab_dir.h"
#include "platform/platform.h"
#include "theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <gtest/gtest.h>

namespace tijorix::grab {

namespace {
QString gDir;
}

QString dir() { return gDir; }

}  // namespace tijorix::grab

int main(int argc, char** argv) {
    tijorix::Platform::prepareProcess();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);  // takes the --gtest_* options out of argv
    if (argc < 2 || QString::fromLocal8Bit(argv[1]).startsWith(QLatin1Char('-'))) {
        std::fprintf(stderr, "usage: tijorix_grab <folder> [--gtest_filter=Scene*]\n");
        return 2;
    }
    const QString folder = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tijorix_grab: cannot create %s\n", qPrintable(folder));
        return 1;
    }
    tijorix::grab::gDir = folder;
    // Pictures show the end state of every transition.
    tijorix::ui::AppTheme::setAnimationsEnabled(false);
    const int rc = RUN_ALL_TESTS();
    std::printf("tijorix_grab: pictures in %s\n", qPrintable(folder));
    return rc;
}
