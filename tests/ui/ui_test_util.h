#pragma once

#include <QApplication>
#include <QWidget>

namespace tijorix::ui::testing {

// Shows a top-level widget at the given size and lets its layouts settle.
inline void showAt(QWidget& w, int width, int height = 600) {
    w.resize(width, height);
    if (!w.isVisible()) w.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A plain block of a fixed height that can grow sideways, standing in for a
// screen's section or tile.
inline QWidget* block(int height) {
    auto* w = new QWidget;
    w->setFixedHeight(height);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return w;
}

// A tile that needs at least `height` and may be stretched both ways.
inline QWidget* stretchy(int height) {
    auto* w = new QWidget;
    w->setMinimumHeight(height);
    return w;
}

}  // namespace tijorix::ui::testing
