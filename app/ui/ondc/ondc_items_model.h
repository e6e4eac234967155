#pragma once

#include "records/item.h"

#include <QAbstractListModel>

namespace tijorix::ui {

// The items the ONDC screen lists: all of the shop's items, or those whose
// name contains the search text (any case) or whose HSN code contains it as
// typed.
class OndcItemsModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit OndcItemsModel(QObject* parent = nullptr);
    void setItems(const QList<Item>& items);
    void setSearch(const QString& text);
    static bool matches(const Item& item, const QString& search);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    const Item& itemAt(int row) const { return items_.at(shown_.at(row)); }

private:
    void refilter();

    QList<Item> items_;
    QList<int> shown_;
    QString search_;
};

}  // namespace tijorix::ui
