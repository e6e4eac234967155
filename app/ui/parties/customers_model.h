#pragma once

#include "components/record_list_model.h"
#include "records/party.h"
#include "theme/app_theme.h"

#include <QPointer>

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The application state's customers (in its order, by name) as the ledger
// table's columns, with roles for what the rows and cards draw. Follows the
// state: on a change that names the customers it brings its rows up to date
// in place.
class CustomersModel : public RecordListModel<Customer> {
    Q_OBJECT
public:
    enum Column { NumberColumn, NameColumn, PhoneColumn, GstinColumn, StatusColumn, BalanceColumn, ActionsColumn,
                  ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,
        NameRole,
        SignRole,         // Sign: owes, advance or settled
        ToneRole,         // PillTone of the balance (red, green or neutral)
        StatusRole,       // table label: "Udhaar Baki", "Advance", "Nill Clear"
        StatusToneRole,   // its PillTone
        CardStatusRole,   // card label: "Baki", "Advance", "Chukta"
        CardToneRole,
        BalanceTextRole,  // "₹" and the magnitude, no decimals
        WordsRole,        // "Lena hai", "Jama hai", "Nil"
        PhoneRole,        // the phone, "" when none
        InitialRole,      // the badge letter
        CanRemindRole,    // something owed and a phone to send to
    };
    enum class Sign { owes, advance, settled };

    // Without a state the model holds what setRecords() gives it.
    explicit CustomersModel(AppState* state = nullptr, QObject* parent = nullptr);

    static Sign signOf(double balance);
    // "₹" and the magnitude without decimals; the sign is shown by colour and words.
    static QString balanceText(double balance);
    // Name or GSTIN containing the trimmed, lower-cased query, or the phone
    // as stored containing it; an empty query matches everyone.
    static bool matches(const Customer& customer, const QString& query);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void pull();

    QPointer<AppState> state_;
};

}  // namespace tijorix::ui
