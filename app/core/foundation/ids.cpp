#include "foundation/ids.h"

#include "platform/clock.h"
#include "platform/platform.h"

#include <QHash>
#include <QMutex>

namespace tijorix::ids {

namespace {

QMutex& mutex() {
    static QMutex m;
    return m;
}

// Last value handed out per (prefix, unit). Microsecond and millisecond ids of
// the same prefix never collide in practice (their magnitudes differ by 1000),
// but they are tracked separately so each stays strictly increasing.
qint64 nextValue(const QString& key, qint64 candidate) {
    static QHash<QString, qint64> last;
    QMutexLocker lock(&mutex());
    auto it = last.find(key);
    if (it != last.end() && candidate <= it.value()) candidate = it.value() + 1;
    last.insert(key, candidate);
    return candidate;
}

// With a fixed clock every run of the program would start from the same
// moment and hand out the same ids, silently replacing records of an earlier
// run. The real clock's position within the current second keeps such runs
// apart.
qint64 spread(const Clock& clock) {
    if (!clock.isFixed()) return 0;
    return SystemClock().now().micros() % 1'000'000;
}

}  // namespace

QString micro(const QString& prefix) {
    const Clock& clock = Platform::clock();
    const qint64 v = nextValue(prefix + QStringLiteral("#us"), clock.now().micros() + spread(clock));
    return prefix + QString::number(v);
}

QString milli(const QString& prefix) {
    const Clock& clock = Platform::clock();
    const qint64 v = nextValue(prefix + QStringLiteral("#ms"), clock.now().millis() + spread(clock));
    return prefix + QString::number(v);
}

quint32 stableHash(const QString& text) {
    quint32 h = 0;
    for (QChar c : text) h = h * 31u + c.unicode();
    return h & 0x7fffffffu;
}

QString milliAt(const QString& prefix, qint64 millis) {
    const qint64 v = nextValue(prefix + QStringLiteral("#ms"), millis);
    return prefix + QString::number(v);
}

}  // namespace tijorix::ids
