/*
 * Paints a square badge in two layers, the shape and then an icon or glyph centred on it. Setters
 * store a value and ask for a repaint; colours are resolved in effectiveForeground() and
 * effectiveBackground() while painting, so theme colours are not cached here.
 */
#include "components/icon_badge.h"

#include "theme/app_theme.h"

#include <QPainter>

namespace tijorix::ui {

IconBadge::IconBadge(const QString& glyph, int size, Shape shape, QWidget* parent)
    : QWidget(parent), glyph_(glyph), size_(size), shape_(shape) {
    setFixedSize(size_, size_);
    // Clicks go to the widget underneath, so a badge placed on a clickable parent does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconBadge::setGlyph(const QString& glyph) {
    glyph_ = glyph;
    update();
}

void IconBadge::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

void IconBadge::setTint(const QColor& tint) {
    tint_ = tint;
    update();
}

void IconBadge::setTone(std::optional<PillTone> tone) {
    tone_ = tone;
    update();
}

void IconBadge::setForeground(const QColor& color) {
    foreground_ = color;
    update();
}

void IconBadge::setBackground(const QColor& color) {
    background_ = color;
    update();
}

void IconBadge::setGlyphScale(qreal scale) {
    glyphScale_ = scale;
    update();
}

void IconBadge::setCornerRadius(qreal radius) {
    radius_ = radius;
    update();
}

void IconBadge::setBadgeSize(int size) {
    size_ = size;
    // The fixed size must change along with size_, since painting measures from size_ and not from
    // the widget's rectangle.
    setFixedSize(size_, size_);
    update();
}

// The first one set wins: fixed foreground, tint, tone, then the theme's secondary text colour.
QColor IconBadge::effectiveForeground() const {
    if (foreground_.isValid()) return foreground_;
    if (tint_.isValid()) return tint_;
    if (tone_) return AppTheme::toneColors(*tone_, AppTheme::isDark(this)).foreground;
    return AppTheme::textSecondary(this);
}

QColor IconBadge::effectiveBackground() const {
    if (background_.isValid()) return background_;
    // An invalid colour means no background. A fixed one is still returned for Plain, though
    // paintEvent() fills no shape for it.
    if (shape_ == Shape::Plain) return {};
    const ThemeColors& c = AppTheme::colors(this);
    if (tint_.isValid()) return AppTheme::blend(tint_, c.surface, c.dark ? 0.22 : 0.12);
    if (tone_) return AppTheme::toneColors(*tone_, c.dark).background;
    return c.surfaceAlt;
}

void IconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF r(0, 0, size_, size_);
    const QColor bg = effectiveBackground();
    if (bg.isValid() && shape_ != Shape::Plain) {
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        if (shape_ == Shape::Circle) p.drawEllipse(r);
        else {
            // A negative radius means one in proportion to the size: 40 gives 11.2. Zero is a real
            // value and gives square corners.
            const qreal radius = radius_ >= 0 ? radius_ : size_ * 0.28;
            p.drawRoundedRect(r, radius, radius);
        }
    }
    const qreal g = size_ * glyphScale_;
    // For size 40 and scale 0.5 the box is 20 wide, inset by 10 on each side.
    const QRectF inner((size_ - g) / 2.0, (size_ - g) / 2.0, g, g);
    if (!icon_.isNull()) {
        icon_.paint(&p, inner.toAlignedRect());
        return;
    }
    if (glyph_.isEmpty()) return;
    QFont f = AppTheme::uiFont();
    // The fraction is dropped, so 64 at 0.48 gives 30 pixels; 6 is the floor for tiny badges.
    f.setPixelSize(std::max(6, int(g)));
    p.setFont(f);
    p.setPen(effectiveForeground());
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, glyph_);
}

}  // namespace tijorix::ui
