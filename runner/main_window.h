#pragma once

#include <QMainWindow>

namespace tijorix {

class AppServices;

namespace ui {
class TijorixApp;
}

// The top-level window: title "Tijorix", 1280 x 720 logical pixels at
// (10, 10), holding the application's root object. On Windows its title bar
// follows the system's light or dark app mode, also when it changes while the
// program runs.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(AppServices& services, QWidget* parent = nullptr);
    ui::TijorixApp* app() const { return app_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    ui::TijorixApp* app_;
};

}  // namespace tijorix
