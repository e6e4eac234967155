#pragma once

#include <QColor>
#include <QPointF>
#include <QWidget>

class QVariantAnimation;

namespace tijorix::ui {

// A filled circle that glides from its place to the drift offset and back,
// ease-in-out, one way per period, for as long as it is shown. Decoration
// only: it takes no mouse input. The widget covers the whole path; the
// circle's resting place is `restingRect()`.
class DriftOrb : public QWidget {
    Q_OBJECT
public:
    DriftOrb(int size, const QColor& color, const QPointF& drift, int periodMs, QWidget* parent = nullptr);

    int orbSize() const { return size_; }
    QColor color() const { return color_; }
    QPointF drift() const { return drift_; }
    int period() const { return period_; }
    bool isDrifting() const;
    // 0 at the resting place, 1 at the far end of the drift.
    qreal progress() const { return progress_; }
    QRectF restingRect() const;
    QRectF orbRect() const;
    // The running glide (for hosts that want to sync or step it).
    QVariantAnimation* animation() const { return animation_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int size_;
    QColor color_;
    QPointF drift_;
    int period_;
    qreal progress_ = 0;
    QVariantAnimation* animation_;
};

}  // namespace tijorix::ui
