#pragma once

#include <QMainWindow>

namespace tijorix {

// The top-level window: title "Tijorix", 1280 x 720 logical pixels at (10, 10).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(bool dark, QWidget* parent = nullptr);
};

}  // namespace tijorix
