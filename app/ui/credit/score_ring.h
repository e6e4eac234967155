#pragma once

#include <QWidget>

namespace tijorix::ui {

// A ring filled to (score - 300) / 600 with the score in its middle and
// "/ 900 Max" below it. Green from 750, amber from 650, red below.
class ScoreRing : public QWidget {
    Q_OBJECT
public:
    explicit ScoreRing(QWidget* parent = nullptr);
    void setScore(int score);
    int score() const { return score_; }
    double fill() const;
    QColor scoreColor() const;
    QSize sizeHint() const override { return {150, 150}; }
    QSize minimumSizeHint() const override { return {120, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int score_ = 300;
};

}  // namespace tijorix::ui
