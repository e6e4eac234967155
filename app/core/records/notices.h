#pragma once

#include <QDate>
#include <QList>

#include "foundation/timestamp.h"

#include <QColor>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace tijorix {

// The four headline figures over the whole history of one business.
struct DashboardStats {
    double totalSales = 0;
    double totalExpenses = 0;
    double profit = 0;  // sales - expenses - purchases
    double gstPayable = 0;
    bool operator==(const DashboardStats&) const = default;
};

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
// tax) and the tax on them.
struct InvoiceTotals {
    qint64 count = 0;
    double billed = 0;
    double tax = 0;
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

// Sales of one day or one hour: their sum and how many there were.
struct SalesBucket {
    double total = 0;
    int count = 0;
    bool operator==(const SalesBucket&) const = default;
};

// The recent sales trend: one bucket per day from `from` to `today` (local
// dates) and one per hour of `today`.
struct SalesTrend {
    QDate from;
    QDate today;
    QList<SalesBucket> days;   // index 0 is `from`
    QList<SalesBucket> hours;  // 24 buckets, or empty before the first read
    SalesBucket day(const QDate& d) const {
        const qint64 i = from.isValid() ? from.daysTo(d) : -1;
        return i >= 0 && i < days.size() ? days.at(static_cast<int>(i)) : SalesBucket{};
    }
};

// A payment notice from the UPI listener.
struct UpiPaymentEvent {
    double amount = 0;
    QString appName = QStringLiteral("UPI");
    QString senderName = QStringLiteral("Customer");
    Timestamp timestamp;

    // Keys "amount" (a number; text counts as missing), "appName",
    // "senderName", "timestamp" (milliseconds since the epoch). "rawText" is
    // ignored. Missing values take the defaults, the time the current time.
    static UpiPaymentEvent fromMap(const QVariantMap& map);
};

// Icons named for the alert banner; the UI maps them to glyphs.
enum class AlertIcon { info, payments, inventory, trendingUp, trendingDown, receipt, warning, sync };

// A transient notice for the alert banner. Not stored.
struct AppAlert {
    QString title;
    QString message;
    AlertIcon icon = AlertIcon::info;
    QColor color;
    std::optional<QString> tag;
};

// Accent colours used by notices.
namespace alertcolors {
inline QColor green() { return QColor(0x16, 0xA3, 0x4A); }
inline QColor red() { return QColor(0xDC, 0x26, 0x26); }
inline QColor teal() { return QColor(0x0D, 0x94, 0x88); }
inline QColor orange() { return QColor(0xEA, 0x58, 0x0C); }
inline QColor blue() { return QColor(0x25, 0x63, 0xEB); }
}  // namespace alertcolors

}  // namespace tijorix
