#pragma once

#include "components/row_buttons_delegate.h"

namespace tijorix::ui {

// Paints the suppliers of a SuppliersModel (or a filter over it): as the
// cells of the supplier ledger table, or as one card per row in a list. The
// buttons drawn in a row report clicks through actionClicked().
class SupplierDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    enum class Mode { Table, Card };
    enum class Action { Call, Pay };
    static constexpr int kTableRowHeight = 52;
    static constexpr int kCardRowHeight = 112;

    explicit SupplierDelegate(Mode mode, QObject* parent = nullptr);

    // Where the button for `action` sits in a row's cell (the actions column
    // of the table, the whole card); empty when the row shows no such button
    // ("Call" needs a phone).
    QRect actionRect(const QModelIndex& index, const QRect& cell, Action action) const;

    // The tooltip and accessible name of a row's button in this mode: the
    // table's "Call Supplier" and "Pay", the card's "Call" and "Record Payment".
    QString actionText(Action action) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void actionClicked(const QModelIndex& index, tijorix::ui::SupplierDelegate::Action action);

protected:
    int buttonCount() const override { return 2; }
    QRect buttonRect(const QModelIndex& index, const QRect& cell, int button) const override {
        return actionRect(index, cell, Action(button));
    }
    QString buttonText(int button) const override { return actionText(Action(button)); }
    void buttonClicked(const QModelIndex& index, int button, const QPoint&) override {
        Q_EMIT actionClicked(index, Action(button));
    }

private:
    void paintCell(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintCard(QPainter& p, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    Mode mode_;
};

}  // namespace tijorix::ui
