#include "main_window.h"

#include "screens/splash_screen.h"

namespace tijorix {

MainWindow::MainWindow(bool dark, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tijorix"));
    setWindowIcon(QIcon(QStringLiteral(":/tijorix/ui/logo.svg")));
    setGeometry(10, 10, 1280, 720);
    setCentralWidget(new ui::SplashScreen(dark, this));
}

}  // namespace tijorix
