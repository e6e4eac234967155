/*
 * Converts the counters' states to text and back, judges how close a medicine batch is to its
 * expiry, and searches the in-memory lists. The expiry rules take the moment as an argument; the
 * versions without one read the registered clock and pass it on. Lookups scan a list from the
 * front and give a pointer into it, or null.
 */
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
    // Reached only by a value outside the enum, which then reads as the first state.
    return QStringLiteral("pending");
}

// Compares with the names above, so the two directions cannot drift apart. The match is exact:
// "Ready" gives nothing. A new state must also join kAllKotStatuses to be found.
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

// Exact match again: "inProgress" is found, "inprogress" is not.
std::optional<JobStatus> jobStatusFromName(const QString& name) {
    for (JobStatus s : kAllJobStatuses)
        if (jobStatusName(s) == name) return s;
    return std::nullopt;
}

// Strict comparison: a batch expiring exactly at `now` is not expired yet.
bool MedicineBatch::isExpired(const Timestamp& now) const { return expiry < now; }

qint64 MedicineBatch::daysUntilExpiry(const Timestamp& now) const {
    // Integer division truncates towards zero in both directions.
    return (expiry.micros() - now.micros()) / kMicrosPerDay;
}

bool MedicineBatch::isNearExpiry(const Timestamp& now) const {
    // The expiry test is needed because past dates give zero or negative days, which are also
    // below 91. With 90 days and 23 hours left the count is 90, so the batch is near expiry; at
    // exactly 91 days it is not.
    return !isExpired(now) && daysUntilExpiry(now) < 91;
}

namespace {
// The first match wins if keys repeat. The pointer refers to the list's own element, so it must
// not be kept once the list changes or goes away.
template <typename T, typename Key>
const T* findIn(const QList<T>& list, Key key) {
    for (const T& t : list)
        if (key(t)) return &t;
    return nullptr;
}
}  // namespace

const RestaurantTable* SectorRecords::table(const QString& id) const {
    // Only table ids ignore case, so "t-01" finds "T-01"; the other lookups need the exact id.
    return findIn(tables, [&](const RestaurantTable& t) { return t.id.compare(id, Qt::CaseInsensitive) == 0; });
}
const KotTicket* SectorRecords::kot(const QString& id) const {
    return findIn(kots, [&](const KotTicket& k) { return k.id == id; });
}
const MedicineBatch* SectorRecords::batch(const QString& id) const {
    return findIn(batches, [&](const MedicineBatch& b) { return b.id == id; });
}
const Patient* SectorRecords::patient(const QString& uhid) const {
    return findIn(patients, [&](const Patient& p) { return p.uhid == uhid; });
}
const HospitalBed* SectorRecords::bed(const QString& bedNo) const {
    return findIn(beds, [&](const HospitalBed& b) { return b.bedNo == bedNo; });
}
const JobCard* SectorRecords::jobCard(const QString& id) const {
    return findIn(jobCards, [&](const JobCard& c) { return c.id == id; });
}

QList<MedicineBatch> nearExpiryMedicines(const QList<MedicineBatch>& batches, const Timestamp& now) {
    QList<MedicineBatch> out;
    for (const auto& b : batches)
        if (b.isNearExpiry(now)) out.append(b);
    return out;
}

QList<MedicineBatch> findSubstitutesBySalt(const QList<MedicineBatch>& batches, const QString& query) {
    // Lowered once, then compared with lowered names and salts. The query is not trimmed, so a
    // stray space has to match too.
    const QString q = query.toLower();
    QList<MedicineBatch> out;
    for (const auto& b : batches)
        if (b.salt.toLower().contains(q) || b.name.toLower().contains(q)) out.append(b);
    return out;
}

// Each call reads the clock afresh; pass one `now` where several answers must agree.
bool MedicineBatch::isExpired() const { return isExpired(Platform::clock().now()); }
qint64 MedicineBatch::daysUntilExpiry() const { return daysUntilExpiry(Platform::clock().now()); }
bool MedicineBatch::isNearExpiry() const { return isNearExpiry(Platform::clock().now()); }

}  // namespace tijorix
