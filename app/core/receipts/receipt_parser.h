#pragma once

#include "receipts/receipt_result.h"

#include <QStringList>
#include <optional>

namespace tijorix {

// Reads the text lines of a shop bill (from OCR or typed in) into a
// ReceiptResult with a few rule-based passes: GSTIN, bill number and date;
// the tax lines and the taxable value; the total by a score of the words on
// its line; the store name from the heading; the item lines.
//
// Pure and synchronous: safe on any thread.
class ReceiptParser {
public:
    static ReceiptResult parseLines(const QStringList& lines);

    static QString defaultStoreName() { return QStringLiteral("Store Receipt / Bill"); }

    // How strongly a line names the bill total (100, 90, 60, 40; 0: not a
    // total line). The line is compared lower-cased.
    static int totalScore(const QString& line);

    // The passes' helpers.
    static std::optional<double> _amountOnLineOrNext(const QStringList& lines, int i);
    static std::optional<double> _extractLastAmount(const QString& line);
    static std::optional<double> _amountFromPureNumberLine(const QString& line);
    static std::optional<double> _maxAmountNearBottom(const QStringList& lines);
    static std::optional<double> _maxAmount(const QStringList& lines);
    static bool _isMetadata(const QString& line);
    // A number as written on a bill, thousands separators removed; 0 when it
    // does not read.
    static double _toDouble(const QString& number);
    // Every amount written on the line, in order.
    static QList<double> amountsOn(const QString& line);
};

}  // namespace tijorix
