#pragma once

#include "records/enums.h"
#include "records/row.h"
#include "foundation/timestamp.h"

namespace tijorix {

// One line of the day book.
struct LedgerEntry {
    std::optional<QString> id;
    QString businessId;
    EntryType type = EntryType::sale;
    double amount = 0;
    std::optional<QString> description;
    std::optional<QString> customerId;
    std::optional<QString> supplierId;
    QString source = QStringLiteral("voice");  // "manual", "voice" or "invoice"
    std::optional<QString> category;
    QString paymentMode = QStringLiteral("CASH");  // "CASH", "UPI" or "CREDIT"
    std::optional<QString> voucherNo;
    Timestamp createdAt;

    // Fails (RowConversionError) on an unknown type name, a missing amount or
    // business, or a creation time that does not parse.
    static LedgerEntry fromRow(const Row& row);
    // Leaves out "id" when absent.
    Row toRow() const;
    bool operator==(const LedgerEntry&) const = default;
};

}  // namespace tijorix
