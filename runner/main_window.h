#pragma once

#include <QMainWindow>

namespace tijorix {

class AppServices;

namespace ui {
class TijorixApp;
}

// The top-level window: title "Tijorix", 1280 x 720 logical pixels at
// (10, 10), holding the application's root object.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ui::TijorixApp* app() const { return app_; }

private:
    ui::TijorixApp* app_;
};

}  // namespace tijorix
