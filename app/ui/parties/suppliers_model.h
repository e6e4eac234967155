#pragma once

#include "components/record_list_model.h"
#include "records/party.h"
#include "theme/app_theme.h"

#include <QPointer>

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The application state's suppliers (in its order, by name) as the supplier
// ledger's columns, with roles for what the rows and cards draw. Follows the
// state: on a change that names the suppliers it brings its rows up to date
// in place.
class SuppliersModel : public RecordListModel<Supplier> {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, PhoneColumn, GstinColumn, BalanceColumn, StatusColumn, ActionsColumn,
                  ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        OwesRole,         // bool: the shop still has to pay this supplier
        ToneRole,         // PillTone of the balance: danger when owed, success otherwise
        StatusRole,       // "Dena Hai" or "Settled"
        BalanceTextRole,  // "₹" and the signed balance, no decimals ("₹-200")
        WordsRole,        // "Baki Dena" or "Hisab Clear"
        PhoneRole,        // "" when none
        GstinRole,        // "" when none
        InitialRole,      // the badge letter
    };

    // Without a state the model holds what setRecords() gives it.
    explicit SuppliersModel(AppState* state = nullptr, QObject* parent = nullptr);

    // Whether a balance is still to be paid (above zero once rounded to paise).
    static bool owes(double balance);
    // "₹" followed by the signed balance without decimals: "₹1,500", "₹-200".
    static QString balanceText(double balance);
    // Name or GSTIN containing the trimmed, lower-cased query, or the phone as
    // stored containing the trimmed query; an empty query matches everyone.
    static bool matches(const Supplier& supplier, const QString& query);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void pull();

    QPointer<AppState> state_;
};

}  // namespace tijorix::ui
