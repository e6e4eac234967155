#pragma once

#include "records/invoice.h"
#include "records/row.h"

namespace tijorix {

// One stored invoice line, typed: the row of invoice_items.
//
// fromRow is the one reader of a line map, whatever spelling it carries:
// the database's column names ("item_name", "gst_rate") and the invoice
// form's ("item" or "name", "gstRate"), with the fallbacks of a line that
// leaves fields out (name "Item", quantity 1, unit "pc", GST rate 18, other
// amounts 0). toRow gives the column names as keys and leaves absent values
// out, as the database read them back.
struct StoredInvoiceLine {
    std::optional<QString> id;
    QString invoiceId;
    QString businessId;
    QString itemName = QStringLiteral("Item");
    std::optional<QString> hsn;
    double qty = 1;
    QString unit = QStringLiteral("pc");
    double rate = 0;
    double gstRate = 18;
    double amount = 0;
    double cgst = 0;
    double sgst = 0;
    double igst = 0;

    static StoredInvoiceLine fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const StoredInvoiceLine&) const = default;
};

}  // namespace tijorix
