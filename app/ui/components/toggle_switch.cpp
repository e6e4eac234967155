/*
 * Paints a checkable button as a switch; the checked state and the click and key handling come
 * from QAbstractButton, and paintEvent() reads isChecked() and hasFocus() afresh each time.
 */
#include "components/toggle_switch.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    const ThemeColors& c = AppTheme::colors(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor off = AppTheme::blend(c.text, c.surface, c.dark ? 0.25 : 0.18);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? c.brand : off);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal d = track.height() - 6;
    // At the hinted 46 by 26 the track is 44 by 24 and the knob 18 wide, so the knob's left edge
    // is at 4 when off and 45 - 3 - 18 = 24 when on.
    const qreal x = isChecked() ? track.right() - 3 - d : track.left() + 3;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 3, d, d));
    if (hasFocus()) {
        p.setPen(QPen(c.brand, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-0.5, -0.5, 0.5, 0.5), track.height() / 2, track.height() / 2);
    }
}

}  // namespace tijorix::ui
