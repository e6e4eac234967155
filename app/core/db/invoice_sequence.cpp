#include "db/invoice_sequence.h"

#include <algorithm>
#include <cstdio>

namespace tijorix {

int InvoiceSequence::yearOf(const QDate& day) {
    const int startYear = day.month() <= 3 ? day.year() - 1 : day.year();
    return ((startYear % 100) + 100) % 100;
}

QString InvoiceSequence::prefix(int year) {
    return QStringLiteral("%1-%2/").arg(year).arg((year + 1) % 100);
}

QString InvoiceSequence::numberText(int year, qint64 seq) {
    // Written with snprintf: QString::arg's locale-aware padding costs more
    // than the index seek that finds the sequence.
    char buf[64];
    const int n = std::snprintf(buf, sizeof buf, "%d-%d/%04lld", year, (year + 1) % 100, static_cast<long long>(seq));
    return QString::fromLatin1(buf, std::clamp(n, 0, int(sizeof buf) - 1));
}

}  // namespace tijorix
