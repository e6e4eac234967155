#include "sectors/sector_models.h"

#include "platform/clock.h"
#include "platform/platform.h"

namespace tijorix {

namespace {
constexpr qint64 kMicrosPerDay = qint64(24) * 60 * 60 * 1000 * 1000;
}

QString kotStatusName(KotStatus s) {
    switch (s) {
    case KotStatus::pending: return QStringLiteral("pending");
    case KotStatus::cooking: return QStringLiteral("cooking");
    case KotStatus::ready: return QStringLiteral("ready");
    case KotStatus::served: return QStringLiteral("served");
    }
    return QStringLiteral("pending");
}

std::optional<KotStatus> kotStatusFromName(const QString& name) {
    for (KotStatus s : kAllKotStatuses)
        if (kotStatusName(s) == name) return s;
    return std::nullopt;
}

QString bedStatusName(BedStatus s) {
    return s == BedStatus::occupied ? QStringLiteral("occupied") : QStringLiteral("available");
}

QString jobStatusName(JobStatus s) {
    switch (s) {
    case JobStatus::received: return QStringLiteral("received");
    case JobStatus::inProgress: return QStringLiteral("inProgress");
    case JobStatus::ready: return QStringLiteral("ready");
    case JobStatus::delivered: return QStringLiteral("delivered");
    }
    return QStringLiteral("received");
}

std::optional<JobStatus> jobStatusFromName(const QString& name) {
    for (JobStatus s : kAllJobStatuses)
        if (jobStatusName(s) == name) return s;
    return std::nullopt;
}

bool MedicineBatch::isExpired(const Timestamp& now) const { return expiry < now; }

qint64 MedicineBatch::daysUntilExpiry(const Timestamp& now) const {
    // Integer division truncates towards zero in both directions.
    return (expiry.micros() - now.micros()) / kMicrosPerDay;
}

bool MedicineBatch::isNearExpiry(const Timestamp& now) const {
    return !isExpired(now) && daysUntilExpiry(now) < 91;
}

bool MedicineBatch::isExpired() const { return isExpired(Platform::clock().now()); }
qint64 MedicineBatch::daysUntilExpiry() const { return daysUntilExpiry(Platform::clock().now()); }
bool MedicineBatch::isNearExpiry() const { return isNearExpiry(Platform::clock().now()); }

}  // namespace tijorix
