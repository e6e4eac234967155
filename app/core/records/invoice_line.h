#pragma once

#include "records/row.h"

#include <QList>
#include <optional>

namespace tijorix {

// One invoice line, typed: as the bill form builds it, as it is stored (the
// row of invoice_items) and as the documents print it. A line that leaves
// fields out has the fallbacks below (name "Item", quantity 1, unit "pc",
// GST rate 18, other amounts 0). The id, invoice and business are filled in
// when the line is stored.
//
// fromRow and toRow are the one reader and writer of its columns (the names
// of invoice_items); toRow leaves absent values out.
struct InvoiceLine {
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

    static InvoiceLine fromRow(const Row& row);
    Row toRow() const;
    bool operator==(const InvoiceLine&) const = default;
};

using InvoiceLines = QList<InvoiceLine>;

}  // namespace tijorix
