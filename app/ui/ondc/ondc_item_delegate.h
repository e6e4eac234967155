#pragma once

#include <QStyledItemDelegate>

namespace tijorix::ui {

// One catalogue row: the first letter in a square, the name, an "HSN" chip,
// "GST: 5% • Stock: 12 kg", the price with two decimals, and "In Stock" or
// "Out of Stock".
class OndcItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 64;
    static QString stockTag(double stock) {
        return stock > 0 ? QStringLiteral("In Stock") : QStringLiteral("Out of Stock");
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace tijorix::ui
