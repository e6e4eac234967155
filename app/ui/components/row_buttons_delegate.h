#pragma once

#include <QStyledItemDelegate>

#include <span>

class QAbstractItemView;
class QTableView;

namespace tijorix::ui {

// A delegate whose rows carry painted buttons: it answers tooltips over a
// button with the button's text and turns a left click on one into
// buttonClicked(). The derived delegate says how many buttons a row has,
// where each sits and what it is called.
class RowButtonsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    virtual int buttonCount() const = 0;
    // Empty when this row shows no such button.
    virtual QRect buttonRect(const QModelIndex& index, const QRect& cell, int button) const = 0;
    virtual QString buttonText(int button) const = 0;
    virtual void buttonClicked(const QModelIndex& index, int button, const QPoint& globalPos) = 0;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    // The button under pos, or -1.
    int buttonAt(const QModelIndex& index, const QRect& cell, const QPoint& pos) const;
};

// A view that shows only painted rows: no frame, selection, editing, focus or
// scroll bars of its own (the page around it scrolls); on the page's own
// background when `transparent`.
void makePaintedRowView(QAbstractItemView* view, bool transparent = true);

// Sets the table's column widths to fill its viewport exactly: a positive
// entry is a fixed width in pixels, a negative one a share of what the fixed
// columns leave (the last share takes the rounding rest). The header's
// smallest section is lowered to the narrowest fixed column, so that no
// column grows past its width and the table never scrolls sideways.
void fitColumns(QTableView* table, std::span<const int> widths);

}  // namespace tijorix::ui
