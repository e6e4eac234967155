/*
 * Holds the items and, in shown_, the positions of those that match the search; rows are positions
 * in shown_.
 */
#include "ondc/ondc_items_model.h"

#include "foundation/money.h"

namespace tijorix::ui {

OndcItemsModel::OndcItemsModel(QObject* parent) : QAbstractListModel(parent) {}

// Names match regardless of case, HSN codes as typed.
bool OndcItemsModel::matches(const Item& item, const QString& search) {
    if (search.isEmpty()) return true;
    return item.name.toLower().contains(search.toLower()) || item.hsn.value_or(QString()).contains(search);
}

void OndcItemsModel::setItems(const QList<Item>& items) {
    // Positions are valid only for the current items_, so both change within one reset.
    beginResetModel();
    items_ = items;
    refilter();
    endResetModel();
}

void OndcItemsModel::setSearch(const QString& text) {
    // Unchanged text skips a needless reset of the views.
    if (text == search_) return;
    beginResetModel();
    search_ = text;
    refilter();
    endResetModel();
}

void OndcItemsModel::refilter() {
    shown_.clear();
    for (int i = 0; i < items_.size(); ++i)
        if (matches(items_.at(i), search_)) shown_ << i;
}

// A flat list: rows have no children.
int OndcItemsModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(shown_.size()); }

QVariant OndcItemsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size()) return {};
    const Item& it = itemAt(index.row());
    if (role == Qt::DisplayRole) return it.name;
    if (role == Qt::AccessibleTextRole)
        return QString(it.name + QStringLiteral(", ") + money::inr(it.rate, 2) +
                       (it.stock > 0 ? QStringLiteral(", in stock") : QStringLiteral(", out of stock")));
    return {};
}

}  // namespace tijorix::ui
