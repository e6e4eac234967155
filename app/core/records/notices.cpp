#include "records/notices.h"

#include "platform/clock.h"
#include "platform/platform.h"

#include <cmath>

namespace tijorix {

namespace {
// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59.999Z in milliseconds since 1970.
constexpr double kFirstMillis = -62135596800000.0;
constexpr double kLastMillis = 253402300799999.0;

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
    // A time the books can hold (the years 1 to 9999); anything else, like a
    // value that would overflow in microseconds, counts as missing.
    const QVariant ts = map.value(QStringLiteral("timestamp"));
    const double ms = isNumber(ts) ? ts.toDouble() : std::nan("");
    e.timestamp = std::isfinite(ms) && ms >= kFirstMillis && ms <= kLastMillis
                      ? Timestamp::fromMillis(static_cast<qint64>(ms))
                      : Platform::clock().now();
    return e;
}

}  // namespace tijorix
