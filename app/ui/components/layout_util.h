#pragma once

#include <QList>

class QLayout;
class QWidget;

namespace tijorix::ui {

// Empties a layout: hides and schedules the deletion of its widgets, empties
// nested layouts, and frees the layout items.
void clearLayout(QLayout* layout);

// A plain widget stacking the children top to bottom, without margins.
QWidget* columnOf(const QList<QWidget*>& children, int spacing);

}  // namespace tijorix::ui
