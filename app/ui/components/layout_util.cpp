/*
 * Helpers that empty a layout for refilling and stack widgets in a column.
 */
#include "components/layout_util.h"

#include <QLayout>
#include <QVBoxLayout>
#include <QWidget>

namespace tijorix::ui {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            // Deferred so that a widget may trigger the clearing from its own signal; hiding it
            // first removes it from view at once.
            w->deleteLater();
        } else if (QLayout* l = it->layout()) {
            clearLayout(l);
        }
        // takeAt() gave up ownership; for a nested layout the item is the layout itself.
        delete it;
    }
}

QWidget* columnOf(const QList<QWidget*>& children, int spacing) {
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(spacing);
    for (QWidget* c : children) v->addWidget(c);
    return w;
}

}  // namespace tijorix::ui
