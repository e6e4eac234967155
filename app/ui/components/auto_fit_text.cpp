/*
 * Draws one line of text at the largest scale that fits, down to a fixed minimum, and cuts it only
 * beyond that. fitFor() makes that decision from the text, the font and a width; painting and the
 * header's getters both call it, so they agree. Nothing is cached, so a change of text or font
 * only has to request a new layout and a repaint.
 */
#include "components/auto_fit_text.h"

#include "theme/app_theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tijorix::ui {

AutoFitText::AutoFitText(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
}

AutoFitText::AutoFitText(const QString& text, const QFont& font, Qt::Alignment alignment, QWidget* parent)
    : AutoFitText(text, parent) {
    setFont(font);
    alignment_ = alignment;
}

void AutoFitText::setText(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

void AutoFitText::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment;
    update();
}

void AutoFitText::setColor(const QColor& color) {
    color_ = color;
    update();
}

QColor AutoFitText::effectiveColor() const {
    return color_.isValid() ? color_ : AppTheme::textPrimary(this);
}

qreal AutoFitText::naturalWidth() const { return QFontMetricsF(font()).horizontalAdvance(text_); }

AutoFitText::Fit AutoFitText::fitFor(int width) const {
    const qreal natural = naturalWidth();
    // Empty text in a box with some width also returns here, so the division by the natural width
    // below never sees zero.
    if (width <= 0 || natural <= width) return {1.0, text_};
    // The text may use up to width / 0.6 before it is scaled to the width.
    const qreal scale = std::max(kMinScale, width / natural);
    const qreal room = width / scale;
    const QFontMetricsF fm(font());
    QString shown = text_;
    // Text 200 wide in a box of 90 would need scale 0.45, so it gets 0.6 and is cut to 90 / 0.6 =
    // 150. Text 120 wide in 100 gets about 0.83 and stays whole; the 0.01 absorbs rounding, which
    // could otherwise cut text that just fits.
    if (natural > room + 0.01) shown = fm.elidedText(text_, Qt::ElideRight, room);
    return {scale, shown};
}

QSize AutoFitText::sizeHint() const {
    const QFontMetricsF fm(font());
    return {int(std::ceil(naturalWidth())), int(std::ceil(fm.height()))};
}

QSize AutoFitText::minimumSizeHint() const {
    const QFontMetricsF fm(font());
    // Short text never demands more than its own width. The height is that of the unscaled font,
    // even when the text is drawn smaller.
    return {std::min(int(std::ceil(naturalWidth())), int(std::ceil(fm.horizontalAdvance(QStringLiteral("W…"))))),
            int(std::ceil(fm.height()))};
}

void AutoFitText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

void AutoFitText::paintEvent(QPaintEvent*) {
    const Fit fit = fitFor(width());
    if (fit.text.isEmpty()) return;
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.setPen(effectiveColor());
    // Lay the text out in the unscaled box, then shrink the whole box so the
    // scaled text fills the widget's width at the requested alignment.
    const qreal s = fit.scale;
    // At scale 0.6 a widget 90 wide gets a box of 150, which the painter's scaling brings back to
    // 90.
    const QRectF box(0, 0, width() / s, height() / s);
    p.scale(s, s);
    p.drawText(box, int(alignment_) | Qt::TextSingleLine, fit.text);
}

}  // namespace tijorix::ui
