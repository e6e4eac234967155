#pragma once

#include "components/row_buttons_delegate.h"

namespace tijorix::ui {

// Paints the invoices of an InvoicesModel (or a filter over it): as the cells
// of the register table, or as one card per row in a list. The buttons drawn
// in a row report clicks through actionClicked().
class InvoiceDelegate : public RowButtonsDelegate {
    Q_OBJECT
public:
    enum class Mode { Table, Card };
    enum class Action { Print, WhatsApp, Menu };
    static constexpr int kTableRowHeight = 40;
    static constexpr int kCardRowHeight = 62;

    explicit InvoiceDelegate(Mode mode, QObject* parent = nullptr);

    // Where the button for `action` sits in a row's cell (the actions column
    // of the table, the whole card); empty when the row shows no such button.
    QRect actionRect(const QModelIndex& index, const QRect& cell, Action action) const;

    // The tooltip and accessible name of a row's button.
    static QString actionText(Action action);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

Q_SIGNALS:
    void actionClicked(const QModelIndex& index, tijorix::ui::InvoiceDelegate::Action action, const QPoint& globalPos);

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
    Mode mode_;
};

}  // namespace tijorix::ui
