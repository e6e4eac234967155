/*
 * Turns bill lines into GST figures, and builds a single line from a name, a quantity, rates and
 * the stored items. The answer of isIntraState is passed as a flag to both makeLine and
 * computeTotals, and one bill needs the same flag in both. The totals are summed afresh from each
 * line's amount and rate; the tax fields that makeLine stores on a line are not read.
 */
#include "billing/invoice_math.h"

#include "foundation/money.h"

namespace tijorix::invoicemath {

bool isIntraState(const QString& placeOfSupply, const QString& businessStateCode) {
    return placeOfSupply == businessStateCode;
}

Totals computeTotals(const InvoiceLines& lines, bool intraState) {
    double taxable = 0, half = 0, igst = 0;
    for (const InvoiceLine& line : lines) {
        const double a = line.amount;
        const double r = line.gstRate;
        taxable += a;
        if (intraState)
            half += a * r / 100 / 2;
        else
            igst += a * r / 100;
    }
    Totals t;
    t.taxableUnrounded = taxable;
    t.taxable = money::roundPaise(taxable);
    // One rounded half serves as both CGST and SGST, so the two stay equal, and the total adds the
    // rounded figures. 100.10 at 5% gives half = 2.5025, hence 2.50 twice and a total of 105.10.
    t.cgst = intraState ? money::roundPaise(half) : 0;
    t.sgst = t.cgst;
    t.igst = intraState ? 0 : money::roundPaise(igst);
    t.total = money::roundPaise(t.taxable + t.cgst + t.sgst + t.igst);
    return t;
}

InvoiceLine makeLine(const QString& name, double qty, double rate, double gstRate, bool intraState,
                     const QList<Item>& items) {
    const QString item = name.trimmed();
    QString hsn = QStringLiteral("9983");
    std::optional<QString> unit;
    const QString key = item.toLower();
    for (const Item& i : items) {
        if (i.name.trimmed().toLower() != key) continue;
        // The unit comes from the first namesake with a non-blank one, while the search goes on
        // until a namesake with an HSN ends it; the two may come from different items.
        if (!unit && !i.unit.trimmed().isEmpty()) unit = i.unit.trimmed();
        if (i.hsn && !i.hsn->trimmed().isEmpty()) {
            hsn = i.hsn->trimmed();
            break;
        }
    }
    const double amount = qty * rate;
    const double tax = amount * gstRate / 100;
    InvoiceLine line;
    line.itemName = item;
    line.qty = qty;
    line.rate = rate;
    line.gstRate = gstRate;
    line.hsn = hsn;
    if (unit) line.unit = *unit;
    line.amount = amount;
    // Rounded per line, so these need not sum to computeTotals: four lines of 10.10 at 5% hold
    // 0.25 CGST each, 1.00 together, against 1.01 for the bill.
    line.cgst = intraState ? money::roundPaise(tax / 2) : 0.0;
    line.sgst = line.cgst;
    line.igst = intraState ? 0.0 : money::roundPaise(tax);
    return line;
}

const QList<StateCode>& stateCodes() {
    static const QList<StateCode> codes = [] {
        const std::pair<const char*, const char*> rows[] = {
        {"01", "Jammu & Kashmir"}, {"02", "Himachal Pradesh"}, {"03", "Punjab"},
        {"04", "Chandigarh"},      {"05", "Uttarakhand"},      {"06", "Haryana"},
        {"07", "Delhi"},           {"08", "Rajasthan"},        {"09", "Uttar Pradesh"},
        {"10", "Bihar"},           {"11", "Sikkim"},           {"12", "Arunachal Pradesh"},
        {"13", "Nagaland"},        {"14", "Manipur"},          {"15", "Mizoram"},
        {"16", "Tripura"},         {"17", "Meghalaya"},        {"18", "Assam"},
        {"19", "West Bengal"},     {"20", "Jharkhand"},        {"21", "Odisha"},
        {"22", "Chhattisgarh"},    {"23", "Madhya Pradesh"},   {"24", "Gujarat"},
        {"26", "Dadra & Nagar Haveli and Daman & Diu"},        {"27", "Maharashtra"},
        {"29", "Karnataka"},       {"30", "Goa"},              {"31", "Lakshadweep"},
        {"32", "Kerala"},          {"33", "Tamil Nadu"},       {"34", "Puducherry"},
        {"35", "Andaman & Nicobar Islands"},                   {"36", "Telangana"},
        {"37", "Andhra Pradesh"},  {"38", "Ladakh"},           {"97", "Other Territory"},
        };
        QList<StateCode> out;
        for (const auto& [code, name] : rows) out.append({QString::fromLatin1(code), QString::fromLatin1(name)});
        return out;
    }();
    return codes;
}

bool isKnownStateCode(const QString& code) {
    // Exact text match: "07" is found, "7" is not.
    for (const StateCode& s : stateCodes())
        if (s.code == code) return true;
    return false;
}

}  // namespace invoicemath
