/*
 * Measures and paints a pill holding an optional icon glyph and one line of text. The size hints,
 * the elided text and the painting share one font, one set of paddings and iconSpace(), so a
 * change to any of these must go through the shared helpers to keep the text fitting.
 */
#include "components/status_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace tijorix::ui {

namespace {
constexpr int kPadX = 10;
constexpr int kPadY = 4;
constexpr int kIconGap = 5;
}  // namespace

StatusPill::StatusPill(const QString& text, PillTone tone, const QString& icon, QWidget* parent)
    : QWidget(parent), text_(text), tone_(tone), icon_(icon) {
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void StatusPill::setText(const QString& text) {
    text_ = text;
    setAccessibleName(text);
    // The preferred width depends on the text, so the layout has to ask again; a change of tone
    // needs only a repaint.
    updateGeometry();
    update();
}

void StatusPill::setTone(PillTone tone) {
    tone_ = tone;
    update();
}

ToneColors StatusPill::colors() const { return AppTheme::toneColors(tone_, AppTheme::isDark(this)); }

QFont StatusPill::pillFont() const {
    QFont f = AppTheme::uiFont(9);
    f.setWeight(QFont::DemiBold);
    return f;
}

int StatusPill::iconSpace() const {
    if (icon_.isEmpty()) return 0;
    return int(std::ceil(QFontMetricsF(pillFont()).horizontalAdvance(icon_))) + kIconGap;
}

// Advances are rounded up so the last glyph isn't cut: text 41.3 wide and an icon 11.2 wide give
// 42 + (12 + 5) + 20 = 79.
QSize StatusPill::sizeHint() const {
    const QFontMetricsF fm(pillFont());
    return {int(std::ceil(fm.horizontalAdvance(text_))) + iconSpace() + 2 * kPadX,
            int(std::ceil(fm.height())) + 2 * kPadY};
}

QSize StatusPill::minimumSizeHint() const {
    const QFontMetricsF fm(pillFont());
    const int least = int(std::ceil(fm.horizontalAdvance(QStringLiteral("W…"))));
    // Room for one wide letter and an ellipsis, but no more than the full text needs, so a very
    // short text doesn't get a minimum above its preferred width.
    return {std::min(sizeHint().width(), least + iconSpace() + 2 * kPadX), sizeHint().height()};
}

QString StatusPill::displayedText() const {
    const QFontMetricsF fm(pillFont());
    return fm.elidedText(text_, Qt::ElideRight, std::max(0, width() - 2 * kPadX - iconSpace()));
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ToneColors c = colors();
    // Half a pixel in on each side keeps the 1-pixel outline wholly inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(AppTheme::blend(c.foreground, c.background, 0.18), 1));
    p.setBrush(c.background);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(pillFont());
    p.setPen(c.foreground);
    qreal x = kPadX;
    if (!icon_.isEmpty()) {
        p.drawText(QRectF(x, 0, iconSpace(), height()), Qt::AlignLeft | Qt::AlignVCenter, icon_);
        x += iconSpace();
    }
    p.drawText(QRectF(x, 0, width() - x - kPadX, height()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               displayedText());
}

}  // namespace tijorix::ui
