/*
 * Draws a faint full ring with a brighter arc turning on it, moved by a timer that runs only while
 * the widget is shown.
 */
#include "components/spinner_ring.h"

#include <QPainter>
#include <QTimer>

namespace tijorix::ui {

SpinnerRing::SpinnerRing(QWidget* parent, int diameter)
    : QWidget(parent), timer_(new QTimer(this)), diameter_(diameter), color_(0x0F, 0x76, 0x6E) {
    timer_->setInterval(16);
    connect(timer_, &QTimer::timeout, this, [this] {
        // 6 degrees every 16 ms makes a full turn in 60 ticks, a little under a second.
        angle_ = (angle_ + 6) % 360;
        update();
    });
    setFixedSize(diameter_, diameter_);
}

void SpinnerRing::setColor(const QColor& c) {
    color_ = c;
    update();
}

QSize SpinnerRing::sizeHint() const { return {diameter_, diameter_}; }
bool SpinnerRing::isSpinning() const { return timer_->isActive(); }

void SpinnerRing::showEvent(QShowEvent*) { timer_->start(); }
void SpinnerRing::hideEvent(QHideEvent*) { timer_->stop(); }

void SpinnerRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = 3.0;
    const QRectF r = QRectF(rect()).adjusted(w, w, -w, -w);
    QColor track = color_;
    track.setAlphaF(0.18f);
    p.setPen(QPen(track, w));
    p.drawEllipse(r);
    p.setPen(QPen(color_, w, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated start
    // turns the 100-degree arc clockwise.
    p.drawArc(r, -angle_ * 16, 100 * 16);
}

}  // namespace tijorix::ui
