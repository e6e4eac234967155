#pragma once

#include <QDate>
#include <QString>

namespace tijorix {

// The financial year an invoice number names. "25-26/0013" is year 25 (the
// financial year from April 2025, written as the start year mod 100 and the
// next year mod 100, each without leading zeros: "0-1/", "9-10/", "99-0/"),
// sequence 13. The file keeps each stored number's year and sequence beside
// its text (invoices.number_year, invoices.number_seq, see migrations.h).
class InvoiceSequence {
public:
    // The financial year (start year mod 100) that `day` belongs to: April to March.
    static int yearOf(const QDate& day);
    // "25-26/" for year 25.
    static QString prefix(int year);
    // The number of sequence `seq` in year `year`: the prefix and the
    // sequence in at least four digits ("25-26/0013", "25-26/12345").
    static QString numberText(int year, qint64 seq);
};

}  // namespace tijorix
