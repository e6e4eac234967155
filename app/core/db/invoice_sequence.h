#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tijorix {

// The financial year and sequence an invoice number names, as stored beside
// the number's text (invoices.number_year, invoices.number_seq) so that the
// year's highest number is one index seek.
//
// "25-26/0013" is year 25 (the financial year from April 2025), sequence 13.
// The year part is the start year mod 100 and the next year mod 100, each in
// decimal without leading zeros ("0-1/", "9-10/", "99-0/"); the sequence is
// 1 to 18 ASCII digits, compared as a number ("00015" is 15). Anything else
// (legacy "INV-001", "25-26/ABC", "X25-26/0040") names no sequence and is
// never counted.
struct InvoiceSequence {
    int year = 0;        // start year of the financial year, mod 100
    qint64 number = 0;

    static std::optional<InvoiceSequence> parse(const QString& invoiceNo);
    // The financial year (start year mod 100) that `day` belongs to: April to March.
    static int yearOf(const QDate& day);
    // "25-26/" for year 25.
    static QString prefix(int year);

    bool operator==(const InvoiceSequence&) const = default;
};

}  // namespace tijorix
