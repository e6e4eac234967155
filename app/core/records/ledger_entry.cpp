/*
 * Converts one day-book line to and from its stored row. Reading is strict where a wrong guess
 * would falsify the book: an unknown type or an unreadable time throws RowConversionError and no
 * entry is returned. Descriptive columns are optional or take a default.
 */
#include "records/ledger_entry.h"

namespace tijorix {

using namespace rowread;

LedgerEntry LedgerEntry::fromRow(const Row& row) {
    LedgerEntry e;
    e.id = optText(row, QStringLiteral("id"));
    e.businessId = requiredText(row, QStringLiteral("business_id"));
    // A row with no type keeps the struct's default, sale; only a type that is present but unknown
    // fails. "Sale" fails too, as the match is exact.
    if (const auto type = optText(row, QStringLiteral("type"))) {
        const auto parsed = entryTypeFromName(*type);
        if (!parsed) throw RowConversionError(QStringLiteral("type"), QStringLiteral("unknown entry type \"%1\"").arg(*type));
        e.type = *parsed;
    }
    e.amount = requiredNumber(row, QStringLiteral("amount"));
    e.description = optText(row, QStringLiteral("description"));
    e.customerId = optText(row, QStringLiteral("customer_id"));
    e.supplierId = optText(row, QStringLiteral("supplier_id"));
    e.source = text(row, QStringLiteral("source"), QStringLiteral("voice"));
    e.category = optText(row, QStringLiteral("category"));
    e.paymentMode = text(row, QStringLiteral("payment_mode"), QStringLiteral("CASH"));
    e.voucherNo = optText(row, QStringLiteral("voucher_no"));
    const QString created = requiredText(row, QStringLiteral("created_at"));
    // Unlike an invoice date, this has no fallback to the current time, so an old entry cannot
    // slip into today.
    const auto ts = Timestamp::parse(created);
    if (!ts) throw RowConversionError(QStringLiteral("created_at"), QStringLiteral("not a time stamp: \"%1\"").arg(created));
    e.createdAt = *ts;
    return e;
}

Row LedgerEntry::toRow() const {
    Row r{
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("type"), entryTypeName(type)},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("description"), rowwrite::opt(description)},
        {QStringLiteral("customer_id"), rowwrite::opt(customerId)},
        {QStringLiteral("supplier_id"), rowwrite::opt(supplierId)},
        {QStringLiteral("source"), source},
        {QStringLiteral("category"), rowwrite::opt(category)},
        {QStringLiteral("payment_mode"), paymentMode},
        {QStringLiteral("voucher_no"), rowwrite::opt(voucherNo)},
        {QStringLiteral("created_at"), createdAt.toString()},
    };
    // An entry without an id gives a row with no id key, and fromRow accepts such a row.
    if (id) r.insert(QStringLiteral("id"), *id);
    return r;
}

}  // namespace tijorix
