#include "theme/layout_density.h"

namespace tijorix::ui {

LayoutDensity& LayoutDensity::instance() {
    static LayoutDensity density;
    return density;
}

void LayoutDensity::setDense(bool dense) {
    if (dense_ == dense) return;
    dense_ = dense;
    Q_EMIT denseChanged(dense_);
}

}  // namespace tijorix::ui
