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
