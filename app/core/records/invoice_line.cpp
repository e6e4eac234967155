/*
 * Converts one invoice line to and from its row. Reading goes through small local helpers that
 * treat a missing, null or non-numeric value as absent and use a fallback, so no column is
 * required and an empty row gives the struct's default line.
 */
#include "records/invoice_line.h"

namespace tijorix {

namespace {

// The value of a column that is present and not null. Numbers that do not
// convert take the fallback too.
std::optional<QVariant> valueOf(const Row& row, const char* column) {
    // A missing key and a null value both end as no value, so the callers need only one test.
    const auto it = row.constFind(QLatin1String(column));
    if (it != row.constEnd() && it->isValid() && !it->isNull()) return *it;
    return std::nullopt;
}

// Empty text that is not null is still a value: an item_name of "" stays empty and does not become
// "Item".
QString textOf(const Row& row, const char* column, const QString& fallback) {
    const auto v = valueOf(row, column);
    return v ? v->toString() : fallback;
}

double numberOf(const Row& row, const char* column, double fallback) {
    const auto v = valueOf(row, column);
    if (!v) return fallback;
    bool ok = false;
    // Text holding a number converts, so "12.5" gives 12.5, while "abc" gives the fallback. A
    // stored 0 is kept: a gst_rate of 0 does not turn into 18.
    const double d = v->toDouble(&ok);
    return ok ? d : fallback;
}

}  // namespace

InvoiceLine InvoiceLine::fromRow(const Row& row) {
    InvoiceLine l;
    if (const auto id = valueOf(row, "id")) l.id = id->toString();
    l.invoiceId = textOf(row, "invoice_id", QString());
    l.businessId = textOf(row, "business_id", QString());
    l.itemName = textOf(row, "item_name", QStringLiteral("Item"));
    if (const auto hsn = valueOf(row, "hsn")) l.hsn = hsn->toString();
    l.qty = numberOf(row, "qty", 1);
    l.unit = textOf(row, "unit", QStringLiteral("pc"));
    l.rate = numberOf(row, "rate", 0);
    l.gstRate = numberOf(row, "gst_rate", 18);
    l.amount = numberOf(row, "amount", 0);
    l.cgst = numberOf(row, "cgst", 0);
    l.sgst = numberOf(row, "sgst", 0);
    l.igst = numberOf(row, "igst", 0);
    return l;
}

Row InvoiceLine::toRow() const {
    Row r{
        {QStringLiteral("invoice_id"), invoiceId},
        {QStringLiteral("business_id"), businessId},
        {QStringLiteral("item_name"), itemName},
        {QStringLiteral("qty"), qty},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("rate"), rate},
        {QStringLiteral("gst_rate"), gstRate},
        {QStringLiteral("amount"), amount},
        {QStringLiteral("cgst"), cgst},
        {QStringLiteral("sgst"), sgst},
        {QStringLiteral("igst"), igst},
    };
    // The key is omitted, not set to null, when the line has no id yet.
    if (id) r.insert(QStringLiteral("id"), *id);
    if (hsn) r.insert(QStringLiteral("hsn"), *hsn);
    return r;
}

}  // namespace tijorix
