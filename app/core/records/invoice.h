#pragma once

#include "records/invoice_line.h"
#include "records/row.h"
#include "foundation/timestamp.h"

namespace tijorix {

// A GST tax invoice header.
struct Invoice {
    QString id;
    QString businessId;
    QString invoiceNo = QStringLiteral("INV-001");
    std::optional<QString> customerId;
    QString customerName = QStringLiteral("Counter Customer");
    std::optional<QString> customerGstin;
    std::optional<QString> customerPhone;
    Timestamp invoiceDate;
    std::optional<QDate> dueDate;
    double subtotal = 0;  // taxable value
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double total = 0;
    QString status = QStringLiteral("PAID");  // anything else is credit
    QString invoiceType = QStringLiteral("TAX_INVOICE");
    std::optional<QString> notes;
    // The GST state code of the place of supply chosen on the bill. Absent
    // for invoices stored before it was kept: documents then derive it.
    std::optional<QString> placeOfSupply;

    double totalTax() const { return cgst + sgst + igst; }
    bool isPaid() const { return status == QLatin1String("PAID"); }

    static Invoice fromRow(const Row& row);
    // invoice_date and due_date as YYYY-MM-DD; created_at is the full time
    // stamp of the invoice date (lists are ordered by it).
    Row toRow() const;
    bool operator==(const Invoice&) const = default;
};

}  // namespace tijorix
