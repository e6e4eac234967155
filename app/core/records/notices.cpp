#include "records/notices.h"

#include "platform/clock.h"
#include "platform/platform.h"

#include <algorithm>

namespace tijorix {

namespace {
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
}  // namespace

UpiPaymentEvent UpiPaymentEvent::fromMap(const QVariantMap& map) {
    UpiPaymentEvent e;
    const QVariant amount = map.value(QStringLiteral("amount"));
    e.amount = isNumber(amount) ? amount.toDouble() : 0;
    const QVariant app = map.value(QStringLiteral("appName"));
    if (app.typeId() == QMetaType::QString) e.appName = app.toString();
    const QVariant sender = map.value(QStringLiteral("senderName"));
    if (sender.typeId() == QMetaType::QString) e.senderName = sender.toString();
    const QVariant ts = map.value(QStringLiteral("timestamp"));
    e.timestamp = isNumber(ts) ? Timestamp::fromMillis(ts.toLongLong()) : Platform::clock().now();
    return e;
}

}  // namespace tijorix

namespace tijorix {

QDate PeriodFigures::monthStart(const QDate& today) { return QDate(today.year(), today.month(), 1); }

QDate PeriodFigures::lastMonthStart(const QDate& today) { return monthStart(today).addMonths(-1); }

QDate PeriodFigures::lastMonthEnd(const QDate& today) {
    // Up to today's day of the month, or the whole month when it is shorter
    // (31 March compares with all of February).
    const QDate first = lastMonthStart(today);
    const int day = std::min(today.day(), first.daysInMonth());
    return QDate(first.year(), first.month(), day).addDays(1);
}

std::optional<double> PeriodFigures::changePercent(double current, double previous) {
    if (!(previous > 0.005)) return std::nullopt;
    return (current - previous) / previous * 100.0;
}

}  // namespace tijorix
