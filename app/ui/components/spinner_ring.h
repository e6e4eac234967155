/*
 * Declares a fixed-size widget that animates itself through its show and hide events, with no
 * start or stop call.
 */
#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace tijorix::ui {

// A small spinning progress ring.
class SpinnerRing : public QWidget {
    Q_OBJECT
public:
    explicit SpinnerRing(QWidget* parent = nullptr, int diameter = 28);
    void setColor(const QColor& c);
    QSize sizeHint() const override;
    bool isSpinning() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QTimer* timer_;
    // Degrees, kept within 0 to 359.
    int angle_ = 0;
    int diameter_;
    QColor color_;
};

}  // namespace tijorix::ui
