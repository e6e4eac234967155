#include "components/brand_logo.h"

#include "theme/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace tijorix::ui {

BrandLogo::BrandLogo(int size, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), size_(std::max(1, size)), radius_(cornerRadius < 0 ? size_ / 4.0 : cornerRadius),
      svg_(new QSvgRenderer(resourcePath(), this)) {
    setFixedSize(size_, size_);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(QStringLiteral("Tijorix"));
    // The artwork's own tile starts 8 units in on a 128-unit canvas; show just
    // the tile so the mark fills the square and our corner radius applies.
    if (svg_->isValid()) svg_->setViewBox(QRectF(8, 8, 112, 112));
}

bool BrandLogo::isLoaded() const { return svg_->isValid(); }

void BrandLogo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(0, 0, size_, size_);
    QPainterPath clip;
    clip.addRoundedRect(r, radius_, radius_);
    p.setClipPath(clip);
    if (svg_->isValid()) {
        svg_->render(&p, r);
        return;
    }
    // Without the artwork: the brand colour with the initial, still recognisable.
    p.fillPath(clip, lightColors().brand);
    QFont f = AppTheme::uiFont();
    f.setPixelSize(std::max(6, int(size_ * 0.55)));
    f.setWeight(QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("T"));
}

}  // namespace tijorix::ui
