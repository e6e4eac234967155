/*
 * Builds a payment notice from a loosely typed map, checking the type of each value before using
 * it, so a value of the wrong type is treated like a missing key.
 */
#include "records/notices.h"

#include "platform/clock.h"
#include "platform/platform.h"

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
    // The type is checked first because QVariant would turn the text "250" into 250; here it gives
    // 0.
    e.amount = isNumber(amount) ? amount.toDouble() : 0;
    const QVariant app = map.value(QStringLiteral("appName"));
    // Any other type leaves the initial value in place.
    if (app.typeId() == QMetaType::QString) e.appName = app.toString();
    const QVariant sender = map.value(QStringLiteral("senderName"));
    if (sender.typeId() == QMetaType::QString) e.senderName = sender.toString();
    const QVariant ts = map.value(QStringLiteral("timestamp"));
    e.timestamp = isNumber(ts) ? Timestamp::fromMillis(ts.toLongLong()) : Platform::clock().now();
    return e;
}

}  // namespace tijorix
