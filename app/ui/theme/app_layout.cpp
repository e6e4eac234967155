/*
 * Turns a width into page margins and measures a widget's window width, answering 0 for a null
 * widget.
 */
#include "theme/app_layout.h"

#include <QWidget>

namespace tijorix::ui {

QMargins AppLayout::pagePadding(double width, bool inShell) {
    const int g = gutterFor(width);
    return QMargins(g, g, g, bottomInset(width, inShell));
}

int AppLayout::windowWidth(const QWidget* widget) {
    if (!widget) return 0;
    const QWidget* w = widget->window();
    return w ? w->width() : widget->width();
}

}  // namespace tijorix::ui
