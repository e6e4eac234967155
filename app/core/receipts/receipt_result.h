#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

// One item line read from a bill: "Tata Salt 1kg   2   28.00  56.00".
struct ReceiptLineItem {
    QString name;           // trimmed, at least 4 characters
    double quantity = 1.0;  // 1 when the line gives none
    double amount = 0.0;    // the line total in rupees

    bool operator==(const ReceiptLineItem&) const = default;
};

// What the parser found on a bill.
struct ReceiptResult {
    double total = 0.0;               // the bill total; 0 when nothing was found
    std::optional<double> subtotal;   // the taxable value ("Sub Total", "Taxable value")
    std::optional<double> taxTotal;   // CGST + SGST + IGST; none without a tax line
    QString storeName;                // first plausible heading, else "Store Receipt / Bill"
    std::optional<QString> gstin;     // first GSTIN in the text
    std::optional<QString> billNumber;
    std::optional<QString> date;      // as written on the bill
    QList<ReceiptLineItem> items;     // in bill order
    QString rawText;                  // the lines joined with line feeds
};

}  // namespace tijorix
