#pragma once

#include "theme/app_theme.h"

#include <QRect>
#include <QString>

class QPainter;

namespace tijorix::ui {

// Drawing shared by the item delegates of the long lists, so a painted row
// looks like the widgets it stands in for (pills, icon buttons, badges).
namespace listpaint {

// A status pill of `tone` with its left edge at `left`, centred on `centreY`;
// returns the rectangle it took.
QRectF pill(QPainter& p, qreal left, qreal centreY, const QString& text, PillTone tone, bool dark);
qreal pillWidth(const QString& text);

// Square-ish tool buttons in a row: the rectangle of button `i` of buttons
// `size` wide and high, starting at `left`, centred on the cell's height.
QRect buttonRect(const QRect& cell, int left, int i, QSize size, int gap = 4);
void button(QPainter& p, const QRect& r, const QString& glyph, const ThemeColors& c, bool hovered, qreal pt = 13);

// A round badge with a letter in a tone's colours.
void badge(QPainter& p, const QRect& r, const QString& letter, PillTone tone, bool dark);

// The hairline under a row.
void rule(QPainter& p, const QRect& row, const ThemeColors& c);

}  // namespace listpaint

}  // namespace tijorix::ui
