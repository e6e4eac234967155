#pragma once

#include "util/timestamp.h"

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
