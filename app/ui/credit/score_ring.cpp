/*
 * Draws a score as an arc gauge with the number in its middle. setScore is the one way in: it
 * stores the number and asks for a repaint, and painting derives arc length and colour from that
 * stored number.
 */
#include "credit/score_ring.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace tijorix::ui {

ScoreRing::ScoreRing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("scoreRing"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
}

void ScoreRing::setScore(int score) {
    score_ = score;
    setAccessibleName(QString::number(score) + QStringLiteral(" / 900"));
    update();
}

// Maps 300 to 900 onto 0 to 1 and clamps the rest. A score of 600 gives 0.5.
double ScoreRing::fill() const { return std::clamp((score_ - 300) / 600.0, 0.0, 1.0); }

QColor ScoreRing::scoreColor() const {
    const ThemeColors& c = AppTheme::colors(this);
    if (score_ >= 750) return c.success;
    if (score_ >= 650) return c.warning;
    return c.danger;
}

void ScoreRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    const qreal pen = 12;
    // A pen is centred on its outline, so 6 px for half the stroke plus 2 px spare come off each
    // side; otherwise the edge would be cut.
    const QRectF r = QRectF(rect()).adjusted(pen / 2 + 2, pen / 2 + 2, -pen / 2 - 2, -pen / 2 - 2);
    QColor track = c.textMuted;
    track.setAlphaF(0.18);
    p.setPen(QPen(track, pen, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(r);
    p.setPen(QPen(scoreColor(), pen, Qt::SolidLine, Qt::RoundCap));
    // Qt counts sixteenths of a degree from three o'clock. The arc starts at the top and a
    // negative span runs clockwise: 750 fills 0.75, a span of -4320.
    p.drawArc(r, 90 * 16, -static_cast<int>(fill() * 360 * 16));

    QFont big = font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setWeight(QFont::Bold);
    p.setFont(big);
    p.setPen(scoreColor());
    const QRectF upper(r.left(), r.top(), r.width(), r.height() * 0.62);
    p.drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::number(score_));
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    p.setFont(small);
    p.setPen(c.textMuted);
    const QRectF lower(r.left(), r.top() + r.height() * 0.62, r.width(), r.height() * 0.3);
    p.drawText(lower, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("/ 900 Max"));
}

}  // namespace tijorix::ui
