/*
 * Turns the shop's records into JSON objects for the commands to print. Business, party, item and
 * invoice records go through toRow; object then picks the named columns out of that row in the
 * order listed, and value chooses the JSON type of each. Ledger entries, dashboard figures and
 * alerts are set field by field instead. Either way a new column or field stays out of the output
 * until it is named here.
 */
#include "row_json.h"

#include "foundation/money.h"

namespace tijorix::cli {

namespace {

// The variant's stored type decides the JSON type, so a text column holding digits stays a string.
// The null test comes first because toLongLong or toString would turn a null into 0 or an empty
// string. A type without a case of its own is written as its text.
OrderedJson value(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return OrderedJson();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return OrderedJson(v.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return OrderedJson(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return OrderedJson(v.toDouble());
    default:
        return OrderedJson(v.toString());
    }
}

// The order of the names is the order of the keys. A name the row does not hold comes out as null,
// so a misspelt column raises no error.
OrderedJson object(const Row& row, std::initializer_list<const char*> columns) {
    OrderedJson o = OrderedJson::object();
    for (const char* name : columns) {
        const QString c = QString::fromLatin1(name);
        o.set(c, value(row.value(c)));
    }
    return o;
}

}  // namespace

OrderedJson toJson(const Business& b) {
    return object(b.toRow(), {"id", "owner_id", "name", "gstin", "address", "state_code", "phone", "email",
                              "upi_id", "sector", "city", "pin_code", "fssai_no"});
}

OrderedJson toJson(const Customer& c) {
    return object(c.toRow(), {"id", "business_id", "name", "phone", "gstin", "address", "balance", "credit_limit"});
}

OrderedJson toJson(const Supplier& s) {
    return object(s.toRow(), {"id", "business_id", "name", "phone", "gstin", "address", "balance"});
}

OrderedJson toJson(const Item& i) {
    return object(i.toRow(), {"id", "business_id", "name", "hsn", "rate", "purchase_rate", "gst_rate", "stock",
                              "unit", "reorder_threshold"});
}

// The columns of LedgerEntry::toRow, set straight from the fields (a list
// prints a hundred of them; no map of variants is built per entry).
OrderedJson toJson(const LedgerEntry& e) {
    // A missing value becomes null, while an empty string that is present stays an empty string.
    const auto opt = [](const std::optional<QString>& v) { return v ? OrderedJson(*v) : OrderedJson(); };
    OrderedJson o = OrderedJson::object();
    o.set(QStringLiteral("id"), opt(e.id));
    o.set(QStringLiteral("business_id"), e.businessId);
    o.set(QStringLiteral("type"), entryTypeName(e.type));
    o.set(QStringLiteral("amount"), e.amount);
    o.set(QStringLiteral("description"), opt(e.description));
    o.set(QStringLiteral("customer_id"), opt(e.customerId));
    o.set(QStringLiteral("supplier_id"), opt(e.supplierId));
    o.set(QStringLiteral("source"), e.source);
    o.set(QStringLiteral("category"), opt(e.category));
    o.set(QStringLiteral("payment_mode"), e.paymentMode);
    o.set(QStringLiteral("voucher_no"), opt(e.voucherNo));
    o.set(QStringLiteral("created_at"), e.createdAt.toString());
    return o;
}

OrderedJson toJson(const Invoice& inv) {
    return object(inv.toRow(), {"id", "business_id", "invoice_no", "customer_id", "customer_name",
                                "customer_gstin", "customer_phone", "invoice_date", "due_date", "subtotal", "cgst",
                                "sgst", "igst", "total", "status", "invoice_type", "notes", "created_at",
                                "place_of_supply"});
}

// Named apart from toJson, so listJson, which calls toJson on its elements, does not take invoice
// lines.
OrderedJson lineToJson(const InvoiceLine& line) {
    return object(line.toRow(), {"id", "invoice_id", "business_id", "item_name", "hsn", "qty", "unit", "rate",
                                 "gst_rate", "amount", "cgst", "sgst", "igst"});
}

OrderedJson toJson(const DashboardStats& s) {
    OrderedJson o = OrderedJson::object();
    // Sums of many amounts carry binary noise (124811.34000000001); the
    // figures are money, so they are given to the paisa.
    o.set("total_sales", money::roundPaise(s.totalSales));
    o.set("total_expenses", money::roundPaise(s.totalExpenses));
    o.set("profit", money::roundPaise(s.profit));
    o.set("gst_payable", money::roundPaise(s.gstPayable));
    return o;
}

OrderedJson toJson(const AppAlert& a) {
    OrderedJson o = OrderedJson::object();
    o.set("title", a.title);
    o.set("message", a.message);
    o.set("tag", a.tag ? OrderedJson(*a.tag) : OrderedJson());
    return o;
}

}  // namespace tijorix::cli
