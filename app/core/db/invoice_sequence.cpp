#include "db/invoice_sequence.h"

namespace tijorix {

int InvoiceSequence::yearOf(const QDate& day) {
    const int startYear = day.month() <= 3 ? day.year() - 1 : day.year();
    return ((startYear % 100) + 100) % 100;
}

QString InvoiceSequence::prefix(int year) {
    return QStringLiteral("%1-%2/").arg(year).arg((year + 1) % 100);
}

}  // namespace tijorix
