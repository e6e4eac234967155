/*
 * Converts an invoice header to and from its stored row. The one invoiceDate field is spread over
 * two columns, the day in invoice_date and the full time stamp in created_at, and reading joins
 * them again. Only business_id is required; other gaps take defaults, and a date that cannot be
 * read becomes the current time.
 */
#include "records/invoice.h"

#include "platform/clock.h"
#include "platform/platform.h"

namespace tijorix {

using namespace rowread;

Invoice Invoice::fromRow(const Row& row) {
    Invoice inv;
    inv.id = text(row, QStringLiteral("id"), QString());
    inv.businessId = requiredText(row, QStringLiteral("business_id"));
    inv.invoiceNo = text(row, QStringLiteral("invoice_no"), QStringLiteral("INV-001"));
    inv.customerId = optText(row, QStringLiteral("customer_id"));
    inv.customerName = text(row, QStringLiteral("customer_name"), QStringLiteral("Counter Customer"));
    inv.customerGstin = optText(row, QStringLiteral("customer_gstin"));
    inv.customerPhone = optText(row, QStringLiteral("customer_phone"));

    // The empty fallback lets a missing column and unreadable text take the same path, as long as
    // neither parses.
    const auto date = Timestamp::parse(text(row, QStringLiteral("invoice_date"), QString()));
    if (date) {
        inv.invoiceDate = *date;
        // invoice_date keeps only the day; created_at holds the time of day of
        // the same invoice date. Take it when it agrees, so that re-saving a
        // read invoice keeps its place in the register.
        const auto created = Timestamp::parse(text(row, QStringLiteral("created_at"), QString()));
        // With invoice_date 2026-09-12, a created_at of 14:30 on that day is taken whole, while
        // one from 2026-09-13 is ignored and the invoice keeps its own day. So invoice_date
        // decides the day and created_at adds only the time.
        if (created && created->date() == date->date()) inv.invoiceDate = *created;
    } else {
        // Comes from the platform clock, so reading the same row twice can give two different
        // dates, and the two invoices then compare unequal.
        inv.invoiceDate = Platform::clock().now();
    }
    // An unreadable due date simply leaves the invoice without one.
    if (const auto due = Timestamp::parse(text(row, QStringLiteral("due_date"), QString())))
        inv.dueDate = due->date();

    // The taxable column is consulted only when subtotal has no value; a stored subtotal of 0
    // counts as a value and is kept. toRow writes subtotal alone.
    if (const auto sub = optNumber(row, QStringLiteral("subtotal")))
        inv.subtotal = *sub;
    else
        inv.subtotal = number(row, QStringLiteral("taxable"));
    inv.cgst = number(row, QStringLiteral("cgst"));
    inv.sgst = number(row, QStringLiteral("sgst"));
    inv.igst = number(row, QStringLiteral("igst"));
    inv.total = number(row, QStringLiteral("total"));
    inv.status = text(row, QStringLiteral("status"), QStringLiteral("PAID"));
    inv.invoiceType = text(row, QStringLiteral("invoice_type"), QStringLiteral("TAX_INVOICE"));
    inv.notes = optText(row, QStringLiteral("notes"));
    inv.placeOfSupply = optText(row, QStringLiteral("place_of_supply"));
    return inv;
}

// Both date columns come from invoiceDate, so they agree on the day and fromRow can recover the
// time. Optional fields keep their key in the row even when absent.
Row Invoice::toRow() const {
    return Row{
        {QStringLiteral("id"), id},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("invoice_no"), invoiceNo},
        {QStringLiteral("customer_id"), rowwrite::opt(customerId)},
        {QStringLiteral("customer_name"), customerName},
        {QStringLiteral("customer_gstin"), rowwrite::opt(customerGstin)},
        {QStringLiteral("customer_phone"), rowwrite::opt(customerPhone)},
        {QStringLiteral("invoice_date"), invoiceDate.dateString()},
        {QStringLiteral("due_date"),
         dueDate ? QVariant(dueDate->toString(QStringLiteral("yyyy-MM-dd"))) : QVariant()},
        {QStringLiteral("subtotal"), subtotal},
        {QStringLiteral("cgst"), cgst},
        {QStringLiteral("sgst"), sgst},
        {QStringLiteral("igst"), igst},
        {QStringLiteral("total"), total},
        {QStringLiteral("status"), status},
        {QStringLiteral("invoice_type"), invoiceType},
        {QStringLiteral("notes"), rowwrite::opt(notes)},
        {QStringLiteral("created_at"), invoiceDate.toString()},
        {QStringLiteral("place_of_supply"), rowwrite::opt(placeOfSupply)},
    };
}

}  // namespace tijorix
