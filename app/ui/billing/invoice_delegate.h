#pragma once

#include <QStyledItemDelegate>

namespace tijorix::ui {

// Paints the invoices of an InvoicesModel (or a filter over it): as the cells
// of the register table, or as one card per row in a list. The buttons drawn
// in a row report clicks through actionClicked().
class InvoiceDelegate : public QStyledItemDelegate {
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
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    Mode mode_;
};

}  // namespace tijorix::ui
