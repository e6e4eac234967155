/*
 * Makes ids from a prefix, a time value and a random tail, and offers a repeatable text hash. The
 * time values pass through nextValue, which keeps the last one per key in a process-wide table
 * guarded by a mutex, so they strictly increase until forgetIssued clears it.
 */
#include "foundation/ids.h"

#include "platform/clock.h"
#include "platform/platform.h"

#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

namespace tijorix::ids {

namespace {

QMutex& mutex() {
    static QMutex m;
    return m;
}

// Last value handed out per (prefix, unit). Microsecond and millisecond ids of
// the same prefix never collide in practice (their magnitudes differ by 1000),
// but they are tracked separately so each stays strictly increasing.
QHash<QString, qint64>& issued() {
    static QHash<QString, qint64> last;
    return last;
}

qint64 nextValue(const QString& key, qint64 candidate) {
    QHash<QString, qint64>& last = issued();
    QMutexLocker lock(&mutex());
    auto it = last.find(key);
    // If 1000 was the last value and the clock still says 1000, this call gives 1001 and the next
    // 1002.
    if (it != last.end() && candidate <= it.value()) candidate = it.value() + 1;
    last.insert(key, candidate);
    return candidate;
}

}  // namespace

void forgetIssued() {
    QMutexLocker lock(&mutex());
    issued().clear();
}

QString randomTail() {
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    QString out(kTailLength + 1, Qt::Uninitialized);
    out[0] = QLatin1Char('_');
    QRandomGenerator* rng = QRandomGenerator::system();
    for (int i = 1; i <= kTailLength; ++i) out[i] = QLatin1Char(kDigits[rng->bounded(36)]);
    return out;
}

QString micro(const QString& prefix) {
    const qint64 v = nextValue(prefix + QStringLiteral("#us"), Platform::clock().now().micros());
    return prefix + QString::number(v) + randomTail();
}

QString milli(const QString& prefix) {
    const qint64 v = nextValue(prefix + QStringLiteral("#ms"), Platform::clock().now().millis());
    return prefix + QString::number(v) + randomTail();
}

quint32 stableHash(const QString& text) {
    quint32 h = 0;
    // Unsigned arithmetic wraps on overflow, so long texts are well defined; "ab" gives 97 * 31 +
    // 98 = 3105.
    for (QChar c : text) h = h * 31u + c.unicode();
    return h & 0x7fffffffu;
}

QString milliAt(const QString& prefix, qint64 millis) {
    // Shares its key with milli, so the two cannot hand out the same number for one prefix.
    const qint64 v = nextValue(prefix + QStringLiteral("#ms"), millis);
    return prefix + QString::number(v) + randomTail();
}

}  // namespace tijorix::ids
