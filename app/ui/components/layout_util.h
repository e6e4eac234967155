#pragma once

class QLayout;

namespace tijorix::ui {

// Empties a layout: hides and schedules the deletion of its widgets, empties
// nested layouts, and frees the layout items.
void clearLayout(QLayout* layout);

}  // namespace tijorix::ui
