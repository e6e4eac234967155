/*
 * Paints pills, buttons, badges and row lines straight onto a painter, without creating widgets.
 * Geometry is kept apart from drawing in pillWidth() and buttonRect(), so a caller can lay out a
 * row without painting it. The drawing functions save and restore the painter, so their pens,
 * fonts and hints do not leak into the next item.
 */
#include "components/list_painter.h"

#include <QFontMetricsF>
#include <QPainter>

namespace tijorix::ui::listpaint {

namespace {

constexpr qreal kPillPadX = 9;
constexpr qreal kPillHeight = 22;

// Shared by measuring and drawing; a different font in either would make the text miss its
// padding.
QFont pillFont() {
    QFont f = AppTheme::uiFont(9);
    f.setWeight(QFont::DemiBold);
    return f;
}

}  // namespace

// A text 40 wide gives a pill of 58.
qreal pillWidth(const QString& text) { return QFontMetricsF(pillFont()).horizontalAdvance(text) + 2 * kPillPadX; }

QRectF pill(QPainter& p, qreal left, qreal centreY, const QString& text, PillTone tone, bool dark) {
    const ToneColors c = AppTheme::toneColors(tone, dark);
    // Inset by half the border's width so the outline stays within the full pill. The returned
    // rectangle is this inset one, 1 less than pillWidth() across.
    const QRectF r(left + 0.5, centreY - kPillHeight / 2 + 0.5, pillWidth(text) - 1, kPillHeight - 1);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::blend(c.foreground, c.background, 0.18), 1));
    p.setBrush(c.background);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setFont(pillFont());
    p.setPen(c.foreground);
    // The half pixel is taken back here: the text starts at left + 9 and has exactly its measured
    // width.
    p.drawText(r.adjusted(kPillPadX - 0.5, 0, -kPillPadX + 0.5, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               text);
    p.restore();
    return r;
}

// With left 8, width 30 and gap 4, button 2 starts 76 from the cell's left edge; a height of 30 in
// a cell of 48 leaves 9 above.
QRect buttonRect(const QRect& cell, int left, int i, QSize size, int gap) {
    return QRect(cell.left() + left + i * (size.width() + gap), cell.top() + (cell.height() - size.height()) / 2,
                 size.width(), size.height());
}

void button(QPainter& p, const QRect& r, const QString& glyph, const ThemeColors& c, bool hovered, qreal pt) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (hovered) {  // flat, as a tool button at rest
        p.setPen(Qt::NoPen);
        p.setBrush(c.surfaceAlt);
        p.drawRoundedRect(QRectF(r), 8, 8);
    }
    QFont f = AppTheme::uiFont(pt);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.text);
    p.drawText(r, Qt::AlignCenter, glyph);
    p.restore();
}

void badge(QPainter& p, const QRect& r, const QString& letter, PillTone tone, bool dark) {
    const ToneColors c = AppTheme::toneColors(tone, dark);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.background);
    p.drawEllipse(r);
    QFont f = AppTheme::uiFont(13);
    f.setBold(true);
    p.setFont(f);
    p.setPen(c.foreground);
    p.drawText(r, Qt::AlignCenter, letter);
    p.restore();
}

void rule(QPainter& p, const QRect& row, const ThemeColors& c) {
    p.save();
    p.setPen(QPen(c.border, 1));
    // QRect::bottom() is the last pixel row, so for a row at 0 and 40 high the line runs at 39.5,
    // the middle of that row. The + 1 reaches the true right edge.
    p.drawLine(QPointF(row.left(), row.bottom() + 0.5), QPointF(row.right() + 1, row.bottom() + 0.5));
    p.restore();
}

}  // namespace tijorix::ui::listpaint
