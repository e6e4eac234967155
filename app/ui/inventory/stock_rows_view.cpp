/*
 * Paints stock rows directly with QPainter, so one widget stands in for a whole list. setRows()
 * stores the rows and fixes the height, and paintEvent() turns the exposed area back into row
 * indexes. Both rest on every row being exactly kRowHeight tall, so the height, the size hint and
 * the painting must change together.
 */
#include "inventory/stock_rows_view.h"

#include "components/list_painter.h"

#include <QPaintEvent>
#include <QPainter>

namespace tijorix::ui {

namespace {

// Measures with the same font it draws with, so text too wide for r ends in an ellipsis.
void text(QPainter& p, const QRect& r, const QString& s, const QFont& f, const QColor& color, Qt::Alignment align) {
    p.setFont(f);
    p.setPen(color);
    p.drawText(r, align | Qt::TextSingleLine, QFontMetrics(f).elidedText(s, Qt::ElideRight, r.width()));
}

}  // namespace

StockRowsView::StockRowsView(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StockRowsView::setRows(QList<Row> rows) {
    if (rows == rows_) return;
    rows_ = std::move(rows);
    setFixedHeight(static_cast<int>(rows_.size()) * kRowHeight);
    updateGeometry();
    update();
}

QSize StockRowsView::sizeHint() const { return {320, static_cast<int>(rows_.size()) * kRowHeight}; }

void StockRowsView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ThemeColors& c = AppTheme::colors(this);
    // An exposed area from y 100 to 215 gives rows 1 to 3 at 54 pixels each. An empty list gives
    // last = -1, so the loop draws nothing.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last = std::min(static_cast<int>(rows_.size()) - 1, event->rect().bottom() / kRowHeight);
    QFont nameFont = AppTheme::uiFont(10.5);
    nameFont.setBold(true);
    const QFont detailFont = AppTheme::uiFont(9.5);
    const QFont figureFont = AppTheme::money(11.5);
    for (int i = first; i <= last; ++i) {
        const Row& r = rows_.at(i);
        const QRect row(0, i * kRowHeight, width(), kRowHeight);
        if (i + 1 < rows_.size()) listpaint::rule(p, row, c);
        // This edge moves left past the trailing item, so the name and detail are shortened before
        // they reach it.
        int right = row.right() - 2;
        if (r.badge) {
            const qreal w = listpaint::pillWidth(r.trailing);
            listpaint::pill(p, right - w, row.center().y() + 0.5, r.trailing, r.tone, c.dark);
            right -= int(w) + 12;
        } else if (!r.trailing.isEmpty()) {
            const int w = QFontMetrics(figureFont).horizontalAdvance(r.trailing) + 4;
            text(p, QRect(right - w, row.top(), w, row.height()), r.trailing, figureFont, c.text,
                 Qt::AlignRight | Qt::AlignVCenter);
            right -= w + 12;
        }
        // A 54 pixel row leaves 38 after the padding, 19 for each line. The clamp stops a negative
        // width when the trailing text uses up a narrow row.
        const QRect texts(row.left() + 2, row.top() + 8, std::max(0, right - row.left() - 2), row.height() - 16);
        text(p, QRect(texts.left(), texts.top(), texts.width(), texts.height() / 2), r.name, nameFont, c.text,
             Qt::AlignLeft | Qt::AlignVCenter);
        text(p, QRect(texts.left(), texts.top() + texts.height() / 2, texts.width(), texts.height() / 2), r.detail,
             detailFont, c.textMuted, Qt::AlignLeft | Qt::AlignVCenter);
    }
}

}  // namespace tijorix::ui
