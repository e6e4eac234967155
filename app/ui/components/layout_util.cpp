#include "components/layout_util.h"

#include <QLayout>
#include <QWidget>

namespace tijorix::ui {

void clearLayout(QLayout* layout) {
    while (QLayoutItem* it = layout->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        } else if (QLayout* l = it->layout()) {
            clearLayout(l);
        }
        delete it;
    }
}

}  // namespace tijorix::ui
