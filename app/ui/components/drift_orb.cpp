/*
 * Paints a circle whose position follows one animated value, progress_, running between 0 and 1.
 * The animation covers a single trip; its finished handler reverses the direction and starts the
 * next. Showing the widget starts or resumes the movement and hiding it pauses it, so the circle
 * continues from where it stopped.
 */
#include "components/drift_orb.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace tijorix::ui {

DriftOrb::DriftOrb(int size, const QColor& color, const QPointF& drift, int periodMs, QWidget* parent)
    : QWidget(parent), size_(std::max(1, size)), color_(color), drift_(drift), period_(std::max(0, periodMs)),
      animation_(new QVariantAnimation(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(sizeHint());
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setDuration(std::max(1, period_));
    animation_->setEasingCurve(QEasingCurve::InOutSine);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
    // One way per period: at each end turn round and go again.
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        animation_->setDirection(animation_->direction() == QAbstractAnimation::Forward
                                     ? QAbstractAnimation::Backward
                                     : QAbstractAnimation::Forward);
        // If the widget is hidden at this point the animation stays stopped, and showEvent()
        // starts it in the new direction.
        if (isVisible()) animation_->start();
    });
}

QSize DriftOrb::sizeHint() const {
    return {size_ + int(std::ceil(std::abs(drift_.x()))), size_ + int(std::ceil(std::abs(drift_.y())))};
}

bool DriftOrb::isDrifting() const { return animation_->state() == QAbstractAnimation::Running; }

QRectF DriftOrb::restingRect() const {
    // A negative drift moves the resting place inwards to leave room for the path. Size 40 with
    // drift (-20, 10) gives a 60 by 50 widget, a rest at (20, 0) and a far end at (0, 10).
    return QRectF(std::max(0.0, -drift_.x()), std::max(0.0, -drift_.y()), size_, size_);
}

QRectF DriftOrb::orbRect() const { return restingRect().translated(drift_ * progress_); }

void DriftOrb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // With a zero period or no drift the animation is not started here, and the circle stays at
    // rest.
    if (period_ > 0 && !drift_.isNull() && animation_->state() != QAbstractAnimation::Running) {
        if (animation_->state() == QAbstractAnimation::Paused) animation_->resume();
        else animation_->start();
    }
}

void DriftOrb::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (animation_->state() == QAbstractAnimation::Running) animation_->pause();
}

void DriftOrb::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color_);
    p.drawEllipse(orbRect());
}

}  // namespace tijorix::ui
