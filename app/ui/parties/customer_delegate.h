#pragma once

#include "components/row_buttons_delegate.h"

namespace tijorix::ui {

// Paints the customers of a CustomersModel (or a filter over it): as the cells
// of the ledger table, or as one card per row in a list. The buttons drawn in
// a row report clicks through actionClicked().
class CustomerDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    enum class Mode { Table, Card };
    enum class Action { Remind, Payment, Menu };
    static constexpr int kTableRowHeight = 50;
    static constexpr int kCardRowHeight = 66;

    explicit CustomerDelegate(Mode mode, QObject* parent = nullptr);

    // Where the button for `action` sits in a row's cell (the actions column
    // of the table, the whole card); empty when the row shows no such button.
    QRect actionRect(const QModelIndex& index, const QRect& cell, Action action) const;

    // The tooltip and accessible name of a row's button.
    static QString actionText(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void actionClicked(const QModelIndex& index, tijorix::ui::CustomerDelegate::Action action, const QPoint& globalPos);

protected:
    int buttonCount() const override { return 3; }
    QRect buttonRect(const QModelIndex& index, const QRect& cell, int button) const override {
        return actionRect(index, cell, Action(button));
    }
    QString buttonText(int button) const override { return actionText(Action(button)); }
    void buttonClicked(const QModelIndex& index, int button, const QPoint& globalPos) override {
        Q_EMIT actionClicked(index, Action(button), globalPos);
    }

private:
    void paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Mode mode_;
};

}  // namespace tijorix::ui
