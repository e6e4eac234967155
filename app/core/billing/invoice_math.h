#pragma once

#include "records/invoice.h"
#include "records/item.h"

#include <QList>
#include <QString>

namespace tijorix {

// The GST arithmetic of a bill, shared by the invoice screen and the command line.
namespace invoicemath {

// A bill is intra-state (CGST + SGST) when the place of supply equals the
// business's state code as text; otherwise inter-state (IGST). Without a
// business, "27" stands in for its code.
bool isIntraState(const QString& placeOfSupply, const QString& businessStateCode);

struct Totals {
    double taxableUnrounded = 0;  // plain sum of line amounts (shown on screen)
    double taxable = 0;           // brought to paise
    double cgst = 0;
    double sgst = 0;
    double igst = 0;
    double total = 0;             // P(taxable + cgst + sgst + igst)
    double totalTax() const { return cgst + sgst + igst; }
};

// Walks the lines' amounts and GST rates without rounding, then brings each
// figure to paise.
Totals computeTotals(const InvoiceLines& lines, bool intraState);

// A line as the bill form builds it: name, quantity, rate, GST rate, HSN,
// amount = qty × rate (not rounded), plus the line's own tax split (CGST,
// SGST, IGST, each brought to paise) so that per-HSN summaries can show tax. The HSN code is the one of a stored item of the same name
// (compared trimmed and lower-cased) when it has one, else "9983"; the unit
// is that item's, else "pc".
InvoiceLine makeLine(const QString& name, double qty, double rate, double gstRate, bool intraState,
                     const QList<Item>& items = {});

// The 37 place-of-supply GST state codes with their names, in numeric order:
// the 31 of the original table plus 11 Sikkim, 26 Dadra & Nagar Haveli and
// Daman & Diu, 31 Lakshadweep, 35 Andaman & Nicobar Islands, 38 Ladakh and
// 97 Other Territory. (25 and 28 are retired codes and not offered.)
struct StateCode {
    QString code;
    QString name;
};
const QList<StateCode>& stateCodes();
bool isKnownStateCode(const QString& code);

}  // namespace invoicemath
}  // namespace tijorix
