/*
 * Builds a centred column of badge, title, tagline and spinner, and colours it for the light or
 * dark theme. The widgets are made once; applyTheme() sets their colours, fonts and badge picture
 * from dark_, at the start and after each setDark().
 */
#include "app/splash_screen.h"

#include "components/spinner_ring.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace tijorix::ui {

namespace {

QPixmap logoBadge(const ThemeColors& c, int size, qreal dpr) {
    // The pixmap has size times dpr real pixels but is drawn in logical units, so 112 at a ratio
    // of 2 gives 224 sharp pixels.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A factor below 100 makes lighter() darken, so the ring is dimmer than the brand colour in
    // the dark theme and paler in the light one.
    p.setPen(QPen(c.brand.lighter(c.dark ? 80 : 160), 2));
    p.setBrush(c.surface);
    // Inset by 1 so the 2 wide pen stays inside the pixmap.
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QSvgRenderer svg(QStringLiteral(":/tijorix/ui/logo.svg"));
    // At size 112 the inset is 22.4, which leaves the logo a square of 67.2.
    const qreal inset = size * 0.2;
    svg.render(&p, QRectF(inset, inset, size - 2 * inset, size - 2 * inset));
    return pm;
}

}  // namespace

SplashScreen::SplashScreen(bool dark, QWidget* parent)
    : QWidget(parent), dark_(dark), badge_(new QLabel(this)), title_(new QLabel(title(), this)),
      tagline_(new QLabel(tagline(), this)), ring_(new SpinnerRing(this, 26)) {
    setObjectName(QStringLiteral("SplashScreen"));
    setAutoFillBackground(true);
    auto* col = new QVBoxLayout(this);
    col->addStretch(1);
    for (QWidget* w : {static_cast<QWidget*>(badge_), static_cast<QWidget*>(title_),
                       static_cast<QWidget*>(tagline_)})
        col->addWidget(w, 0, Qt::AlignHCenter);
    col->addSpacing(24);
    col->addWidget(ring_, 0, Qt::AlignHCenter);
    col->addStretch(1);
    col->setSpacing(10);
    title_->setObjectName(QStringLiteral("SplashTitle"));
    tagline_->setObjectName(QStringLiteral("SplashTagline"));
    applyTheme();
}

void SplashScreen::setDark(bool dark) {
    dark_ = dark;
    applyTheme();
}

void SplashScreen::applyTheme() {
    const ThemeColors& c = colorsFor(dark_);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, c.background);
    setPalette(pal);
    // The badge is a picture with the colours painted in, so it has to be drawn again for each
    // theme.
    badge_->setPixmap(logoBadge(c, 112, devicePixelRatioF()));
    QFont tf = font();
    tf.setPointSizeF(30);
    tf.setWeight(QFont::Bold);
    title_->setFont(tf);
    title_->setStyleSheet(QStringLiteral("color: %1;").arg(c.text.name()));
    QFont sf = font();
    sf.setPointSizeF(12);
    tagline_->setFont(sf);
    tagline_->setStyleSheet(QStringLiteral("color: %1;").arg(c.textMuted.name()));
    ring_->setColor(c.brand);
}

}  // namespace tijorix::ui
