/*
 * Turns a day, or a typed month or year, into a ReportPeriod with both ends included. Month and
 * quarter ends are found by stepping to the start of the next span and back one day, so month
 * lengths and leap years need no table. The parsers trim their text and return nullopt instead of
 * an invalid period.
 */
#include "accounting/report_period.h"

#include <QRegularExpression>

namespace tijorix {

QString ReportPeriod::text() const {
    const QString f = QStringLiteral("dd-MM-yyyy");
    return from.toString(f) + QStringLiteral(" to ") + to.toString(f);
}

ReportPeriod ReportPeriod::month(const QDate& anyDay) {
    const QDate first(anyDay.year(), anyDay.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

ReportPeriod ReportPeriod::lastMonth(const QDate& today) {
    // Stepping back from the 1st also crosses the year: January 2026 gives December 2025.
    return month(QDate(today.year(), today.month(), 1).addMonths(-1));
}

int ReportPeriod::financialYearStart(const QDate& anyDay) {
    return anyDay.month() >= 4 ? anyDay.year() : anyDay.year() - 1;
}

QString ReportPeriod::financialYearName(int startYear) {
    // The modulo and the zero padding keep two digits: 2008 gives "2008-09" and 1999 gives
    // "1999-00".
    return QString::number(startYear) + QLatin1Char('-') +
           QStringLiteral("%1").arg((startYear + 1) % 100, 2, 10, QLatin1Char('0'));
}

ReportPeriod ReportPeriod::quarter(const QDate& anyDay) {
    // Months since April: 0-2 first quarter, ... 9-11 fourth.
    const int start = financialYearStart(anyDay);
    const int sinceApril = (anyDay.month() + 8) % 12;
    // February is month 10 since April; 10 / 3 * 3 is 9 in whole numbers, so its quarter starts on
    // 1 January.
    const QDate first = QDate(start, 4, 1).addMonths(sinceApril / 3 * 3);
    return {first, first.addMonths(3).addDays(-1)};
}

ReportPeriod ReportPeriod::financialYear(const QDate& anyDay) {
    const int start = financialYearStart(anyDay);
    return {QDate(start, 4, 1), QDate(start + 1, 3, 31)};
}

ReportPeriod ReportPeriod::financialYearToDate(const QDate& today) {
    return {QDate(financialYearStart(today), 4, 1), today};
}

std::optional<ReportPeriod> ReportPeriod::parseMonth(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QDate first(m.captured(1).toInt(), m.captured(2).toInt(), 1);
    // The pattern lets months such as 00 and 13 through; the date check refuses them.
    if (!first.isValid()) return std::nullopt;
    return month(first);
}

std::optional<ReportPeriod> ReportPeriod::parseFinancialYear(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d{4})-(\\d{2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const int start = m.captured(1).toInt();
    // "1999-00" passes thanks to the modulo, while "2025-27" and years before 1900 are refused.
    if (m.captured(2).toInt() != (start + 1) % 100 || start < 1900) return std::nullopt;
    return ReportPeriod{QDate(start, 4, 1), QDate(start + 1, 3, 31)};
}

}  // namespace tijorix
