#include "records/invoice_line.h"

namespace tijorix {

namespace {

// A value under the first key present (and not null), else fallback. Number
// values that do not convert fall back too: the form's lines are loose maps.
std::optional<QVariant> firstOf(const Row& row, std::initializer_list<const char*> keys) {
    for (const char* k : keys) {
        const auto it = row.constFind(QLatin1String(k));
        if (it != row.constEnd() && it->isValid() && !it->isNull()) return *it;
    }
    return std::nullopt;
}

QString textOf(const Row& row, std::initializer_list<const char*> keys, const QString& fallback) {
    const auto v = firstOf(row, keys);
    return v ? v->toString() : fallback;
}

double numberOf(const Row& row, std::initializer_list<const char*> keys, double fallback) {
    const auto v = firstOf(row, keys);
    if (!v) return fallback;
    bool ok = false;
    const double d = v->toDouble(&ok);
    return ok ? d : fallback;
}

}  // namespace

StoredInvoiceLine StoredInvoiceLine::fromRow(const Row& row) {
    StoredInvoiceLine l;
    if (const auto id = firstOf(row, {"id"})) l.id = id->toString();
    l.invoiceId = textOf(row, {"invoice_id"}, QString());
    l.businessId = textOf(row, {"business_id"}, QString());
    l.itemName = textOf(row, {"item_name", "item", "name"}, QStringLiteral("Item"));
    if (const auto hsn = firstOf(row, {"hsn"})) l.hsn = hsn->toString();
    l.qty = numberOf(row, {"qty"}, 1);
    l.unit = textOf(row, {"unit"}, QStringLiteral("pc"));
    l.rate = numberOf(row, {"rate"}, 0);
    l.gstRate = numberOf(row, {"gst_rate", "gstRate"}, 18);
    l.amount = numberOf(row, {"amount"}, 0);
    l.cgst = numberOf(row, {"cgst"}, 0);
    l.sgst = numberOf(row, {"sgst"}, 0);
    l.igst = numberOf(row, {"igst"}, 0);
    return l;
}

Row StoredInvoiceLine::toRow() const {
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
    if (id) r.insert(QStringLiteral("id"), *id);
    if (hsn) r.insert(QStringLiteral("hsn"), *hsn);
    return r;
}

}  // namespace tijorix
