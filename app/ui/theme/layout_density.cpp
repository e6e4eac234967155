/*
 * Keeps one process-wide dense flag, read from the preferences, and signals only when it flips.
 * follow() drops the previous preferences object before listening to a new one; null just stops
 * listening.
 */
#include "theme/layout_density.h"

#include "settings/ui_prefs.h"

namespace tijorix::ui {

LayoutDensity::LayoutDensity() : dense_(UiPrefs::denseLayout()) {}

LayoutDensity& LayoutDensity::instance() {
    static LayoutDensity density;
    return density;
}

void LayoutDensity::follow(const UiPrefs* prefs) {
    disconnect(followed_);
    if (!prefs) return;
    followed_ = connect(prefs, &UiPrefs::changed, this, [this] { setDense(UiPrefs::denseLayout()); });
    setDense(UiPrefs::denseLayout());
}

void LayoutDensity::setDense(bool dense) {
    if (dense_ == dense) return;
    dense_ = dense;
    Q_EMIT denseChanged(dense_);
}

}  // namespace tijorix::ui
