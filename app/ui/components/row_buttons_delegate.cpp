/*
 * Hit-tests painted buttons for a delegate, and sets up the views and tables such rows are shown
 * in. Tooltips and clicks both go through buttonAt(), which asks the derived delegate for each
 * button's rectangle, so the rectangles must match what that delegate paints. The two free
 * functions don't depend on the delegate.
 */
#include "components/row_buttons_delegate.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

#include <algorithm>
#include <cstdlib>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace tijorix::ui {

// Buttons are tried in index order, so the lowest index wins where two overlap. An empty rectangle
// means the row lacks that button.
int RowButtonsDelegate::buttonAt(const QModelIndex& index, const QRect& cell, const QPoint& pos) const {
    for (int b = 0; b < buttonCount(); ++b) {
        const QRect r = buttonRect(index, cell, b);
        if (!r.isEmpty() && r.contains(pos)) return b;
    }
    return -1;
}

bool RowButtonsDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) {
    if (event->type() == QEvent::ToolTip) {
        if (const int b = buttonAt(index, option.rect, event->pos()); b >= 0) {
            // Passing the button's rectangle makes Qt hide the tooltip once the cursor leaves that
            // button, not just the view.
            QToolTip::showText(event->globalPos(), buttonText(b), view, buttonRect(index, option.rect, b));
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool RowButtonsDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            if (const int b = buttonAt(index, option.rect, me->position().toPoint()); b >= 0) {
                buttonClicked(index, b, me->globalPosition().toPoint());
                return true;
            }
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

void makePaintedRowView(QAbstractItemView* view, bool transparent) {
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (!transparent) return;
    view->viewport()->setAutoFillBackground(false);
    view->setStyleSheet(QString::fromLatin1(view->metaObject()->className()) +
                        QStringLiteral(" { background: transparent; border: none; }"));
}

// Two passes: the first sums the fixed widths and the shares, the second sets the columns. With
// widths {40, -1, -2} and a 140-pixel viewport, 100 pixels are left for 3 shares: the first gets
// 100 * 1 / 3 = 33 and the last the remaining 67.
void fitColumns(QTableView* table, std::span<const int> widths) {
    int fixed = 0, shares = 0, narrowest = 0, lastShare = -1;
    for (int i = 0; i < int(widths.size()); ++i) {
        const int w = widths[i];
        if (w < 0) {
            shares -= w;
            lastShare = i;
        } else {
            fixed += w;
            narrowest = narrowest == 0 ? w : std::min(narrowest, w);
        }
    }
    // The header won't make a section smaller than its minimum, so this must come before the
    // widths are set. The minimum is only ever lowered here.
    if (narrowest > 0 && table->horizontalHeader()->minimumSectionSize() > narrowest)
        table->horizontalHeader()->setMinimumSectionSize(narrowest);
    // Fixed columns wider than the viewport leave 0 for the shares, not a negative width.
    int spare = std::max(0, table->viewport()->width() - fixed);
    const int all = spare;
    for (int i = 0; i < int(widths.size()); ++i) {
        int w = widths[i];
        if (w < 0) {
            w = i == lastShare ? spare : all * -w / shares;
            spare -= w;
        }
        if (table->columnWidth(i) != w) table->setColumnWidth(i, w);
    }
}

}  // namespace tijorix::ui
