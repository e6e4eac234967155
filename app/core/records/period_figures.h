#pragma once

#include <QDate>
#include <QtGlobal>
#include <optional>

namespace tijorix {

// Sums of the ledger over a span of local dates, by entry type.
struct LedgerTotals {
    double sales = 0;
    double expenses = 0;
    double purchases = 0;
    double paymentsIn = 0;
    int salesCount = 0;
    double profit() const { return sales - expenses - purchases; }
    bool operator==(const LedgerTotals&) const = default;
};

// How many invoices a business has issued, what they billed (totals with
// tax), the tax on them, their taxable value and the part of the tax that
// is IGST (sales to other states).
struct InvoiceTotals {
    qint64 count = 0;
    double billed = 0;
    double tax = 0;
    double taxable = 0;
    double igst = 0;
    bool operator==(const InvoiceTotals&) const = default;
};

// The figures of a business the screens show besides the all-time totals,
// summed in SQL: today, this month so far, and the same days of the month
// before (from its first day up to today's day of the month), for the
// ledger and for the invoices.
struct PeriodFigures {
    QDate today;
    LedgerTotals ledgerToday;
    LedgerTotals ledgerMonth;
    LedgerTotals ledgerLastMonth;
    InvoiceTotals invoicesAll;
    InvoiceTotals invoicesMonth;
    InvoiceTotals invoicesLastMonth;

    // The first day of today's month, and the span of the month before that
    // matches this month so far: [first, end) with `end` exclusive.
    static QDate monthStart(const QDate& today);
    static QDate lastMonthStart(const QDate& today);
    static QDate lastMonthEnd(const QDate& today);
    // The change from `previous` to `current` in percent, only when the
    // previous figure is a real one (above 0): a new shop has no trend.
    static std::optional<double> changePercent(double current, double previous);
};

}  // namespace tijorix
