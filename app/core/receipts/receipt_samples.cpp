/*
 * Builds two fixed bills as lists of text lines, one string per printed line, through a shared
 * helper that decodes the literals.
 */
#include "receipts/receipt_samples.h"

namespace tijorix::receiptsamples {

namespace {

// Decodes each literal as UTF-8 and keeps it untrimmed and in order, so the column gaps survive.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

}  // namespace

// The figures agree: 56 + 145 + 240 + 50 = 491, 2.5% of that is 12.275, printed as 12.28 twice,
// and 491 + 24.56 = 515.56. Change one amount and the rest must follow.
QStringList kiranaBill() {
    return lines({"SHREE GANESH KIRANA STORES",
                  "Main Market Road, Pune 411002",
                  "GSTIN: 27AABCS1429B1ZB",
                  "Tax Invoice No: INV-2026-8941",
                  "Date: 12-09-2026",
                  "Tata Salt 1kg        2     28.00  56.00",
                  "Fortune Oil 1L       1    145.00 145.00",
                  "Aashirvaad Atta 5kg  1    240.00 240.00",
                  "Parle-G Biscuit      5     10.00  50.00",
                  "Sub Total:                    491.00",
                  "CGST @ 2.5%:                   12.28",
                  "SGST @ 2.5%:                   12.28",
                  "GRAND TOTAL:                  515.56",
                  "Thank you visit again!"});
}

// Here too the sums hold: 16000 + 11000 = 27000, plus 675 twice is 28350.
QStringList wholesaleBill() {
    return lines({"MAHALAXMI WHOLESALE TRADERS",
                  "Gala No 14, APMC Market, Vashi",
                  "GSTIN: 27AAAPM1234C1ZR",
                  "Tax Invoice: B2B-4412",
                  "Date: 10/09/2026",
                  "Wheat Bag 50kg       10  1600.00 16000.00",
                  "Basmati Rice 25kg     5  2200.00 11000.00",
                  "Subtotal:                        27000.00",
                  "CGST 2.5%:                         675.00",
                  "SGST 2.5%:                         675.00",
                  "NET PAYABLE:                     28350.00"});
}

}  // namespace tijorix::receiptsamples
