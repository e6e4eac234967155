#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace tijorix {

// A span of whole days for a statement, both ends included. The financial
// year runs from 1 April to 31 March; its quarters are April-June,
// July-September, October-December and January-March.
struct ReportPeriod {
    QDate from;
    QDate to;

    bool isValid() const { return from.isValid() && to.isValid() && from <= to; }
    // The day after the last one: queries take [from, end).
    QDate end() const { return to.addDays(1); }
    bool contains(const QDate& d) const { return d >= from && d <= to; }
    // "01-04-2026 to 15-12-2026".
    QString text() const;

    // The calendar month of a day (its first to its last day).
    static ReportPeriod month(const QDate& anyDay);
    // The month before the day's month.
    static ReportPeriod lastMonth(const QDate& today);
    // The financial-year quarter of a day.
    static ReportPeriod quarter(const QDate& anyDay);
    // The whole financial year of a day.
    static ReportPeriod financialYear(const QDate& anyDay);
    // From 1 April of the financial year of today up to today.
    static ReportPeriod financialYearToDate(const QDate& today);

    // The year in which the financial year of a day starts: 2025 for any
    // day from 1 April 2025 to 31 March 2026.
    static int financialYearStart(const QDate& anyDay);
    // "2025-26".
    static QString financialYearName(int startYear);

    // "2026-09" -> September 2026; anything else -> nullopt.
    static std::optional<ReportPeriod> parseMonth(const QString& text);
    // "2025-26" -> 1 April 2025 to 31 March 2026; the second year must follow
    // the first. Anything else -> nullopt.
    static std::optional<ReportPeriod> parseFinancialYear(const QString& text);

    bool operator==(const ReportPeriod&) const = default;
};

}  // namespace tijorix
