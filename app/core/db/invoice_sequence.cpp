#include "db/invoice_sequence.h"

namespace tijorix {

namespace {

bool asciiDigits(QStringView s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// 0 to 99 written as prefix() writes it: one or two digits, no leading zero.
std::optional<int> twoDigitYear(QStringView s) {
    if (!asciiDigits(s) || s.size() > 2 || (s.size() == 2 && s.front() == u'0')) return std::nullopt;
    return s.toInt();
}

}  // namespace

std::optional<InvoiceSequence> InvoiceSequence::parse(const QString& invoiceNo) {
    const qsizetype slash = invoiceNo.indexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    const QStringView head = QStringView(invoiceNo).left(slash);
    const QStringView tail = QStringView(invoiceNo).mid(slash + 1);
    const qsizetype dash = head.indexOf(QLatin1Char('-'));
    if (dash < 0) return std::nullopt;
    const auto start = twoDigitYear(head.left(dash));
    const auto end = twoDigitYear(head.mid(dash + 1));
    if (!start || !end || *end != (*start + 1) % 100) return std::nullopt;
    if (!asciiDigits(tail) || tail.size() > 18) return std::nullopt;
    bool ok = false;
    const qint64 n = tail.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return InvoiceSequence{*start, n};
}

int InvoiceSequence::yearOf(const QDate& day) {
    const int startYear = day.month() <= 3 ? day.year() - 1 : day.year();
    return ((startYear % 100) + 100) % 100;
}

QString InvoiceSequence::prefix(int year) {
    return QStringLiteral("%1-%2/").arg(year).arg((year + 1) % 100);
}

}  // namespace tijorix
