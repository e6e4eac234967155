#include "components/row_buttons_delegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace tijorix::ui {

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

}  // namespace tijorix::ui
