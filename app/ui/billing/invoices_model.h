#pragma once

#include "components/record_list_model.h"
#include "records/invoice.h"
#include "theme/app_theme.h"

#include <QPointer>

namespace tijorix {
class AppState;
}

namespace tijorix::ui {

// The application state's invoices (the 100 newest, newest first) as the
// register's columns, with roles for what the rows and cards draw. Follows the
// state: on a change that names the invoices it brings its rows up to date in
// place (a new invoice is one inserted row, the oldest one removed).
class InvoicesModel : public RecordListModel<Invoice> {
    Q_OBJECT
public:
    enum Column { NumberColumn, InvoiceNoColumn, DateColumn, CustomerColumn, TypeColumn, TaxableColumn, TaxColumn,
                  TotalColumn, ActionsColumn, ColumnCount };
    enum Role {
        IdRole = Qt::UserRole + 1,
        InvoiceNoRole,
        TaxKindRole,      // "IGST" or "CGST+SGST"
        TaxKindToneRole,  // PillTone: info for IGST, primary otherwise
        CustomerLineRole, // customer name " · " date
        TotalTextRole,    // "₹" + total, no decimals
        TaxTextRole,      // "Tax ₹" + total tax, no decimals
    };

    // Without a state the model holds what setRecords() gives it.
    explicit InvoicesModel(AppState* state = nullptr, QObject* parent = nullptr);

    // Brings the rows to the state's list (nothing happens when it is unchanged).
    void pull();

    // "IGST" when the invoice carries IGST, else "CGST+SGST".
    static QString taxKind(const Invoice& invoice);
    // Whether the invoice number or the customer name contains the query
    // (both lower-cased); an empty query matches everything.
    static bool matches(const Invoice& invoice, const QString& query);
    // Dates in the register: "15 Mar 2026".
    static QString dateText(const Invoice& invoice);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QPointer<AppState> state_;
};

}  // namespace tijorix::ui
