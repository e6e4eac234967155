#include "main_window.h"

#include "app/tijorix_app.h"

#include <QIcon>

namespace tijorix {

MainWindow::MainWindow(AppServices& services, QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tijorix"));
    setWindowIcon(QIcon(QStringLiteral(":/tijorix/ui/logo.svg")));
    setGeometry(10, 10, 1280, 720);
    app_ = new ui::TijorixApp(services, this);
    setCentralWidget(app_);
}

}  // namespace tijorix
