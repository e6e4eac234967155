#pragma once

#include "components/record_list_model.h"
#include "records/item.h"
#include "theme/app_theme.h"

#include <QPointer>

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The shop's items (in the state's order, by name) as the columns of the
// items table, with roles for what the rows and cards draw. Follows the
// state: a change naming the items brings the rows up to date in place.
class ItemsModel : public RecordListModel<Item> {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, HsnColumn, RateColumn, PurchaseColumn, StockColumn, StatusColumn,
                  ActionsColumn, ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        LowRole,          // bool: low on stock
        StockTextRole,    // [stock without decimals] " " [unit]
        StockValueRole,   // the stock as a number
        RateTextRole,     // "₹" + rate without decimals
        HsnRole,          // the HSN code, "" when absent
        GstTextRole,      // "GST: 18.0%"
        StatusRole,       // "Low Stock" / "In Stock"
        StatusToneRole,   // its PillTone
    };

    // Without a state the model holds what setRecords() gives it.
    explicit ItemsModel(AppState* state = nullptr, QObject* parent = nullptr);

    // Name containing the trimmed, lower-cased query, or the HSN code or
    // barcode (as stored) containing it; an empty query matches every item.
    static bool matches(const Item& item, const QString& query);
    static QString stockText(const Item& item);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void pull();

    QPointer<AppState> state_;
};

}  // namespace tijorix::ui
