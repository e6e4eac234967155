#pragma once

#include "components/row_buttons_delegate.h"

namespace tijorix::ui {

// Paints the items of an ItemsModel (or a filter over it): as the cells of
// the items table, or as one card per item in a list. The buttons drawn in a
// row (stock steps, edit, delete) report clicks through actionClicked().
class ItemDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    enum class Mode { Table, Card };
    enum class Action { Minus, Plus, PlusTen, Edit, Delete };
    static constexpr int kTableRowHeight = 50;
    static constexpr int kCardRowHeight = 124;

    explicit ItemDelegate(Mode mode, QObject* parent = nullptr);

    // Where the button for `action` sits in a row's cell (the stock and
    // actions columns of the table, the whole card); empty when the row shows
    // no such button, or shows it disabled (minus at a stock of 0 or less).
    QRect actionRect(const QModelIndex& index, const QRect& cell, Action action) const;
    // The stock step a button makes (0 for edit and delete).
    static double deltaOf(Action action);
    static QString actionText(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void actionClicked(const QModelIndex& index, tijorix::ui::ItemDelegate::Action action);

protected:
    int buttonCount() const override { return 5; }
    QRect buttonRect(const QModelIndex& index, const QRect& cell, int button) const override {
        return actionRect(index, cell, Action(button));
    }
    QString buttonText(int button) const override { return actionText(Action(button)); }
    void buttonClicked(const QModelIndex& index, int button, const QPoint&) override {
        Q_EMIT actionClicked(index, Action(button));
    }

private:
    // Where a button is drawn, enabled or not.
    QRect placeOf(const QModelIndex& index, const QRect& cell, Action action) const;
    void paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Mode mode_;
};

}  // namespace tijorix::ui
