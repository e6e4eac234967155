/*
 * Checks the expiry answers of a medicine batch around their boundaries, and that the status enums
 * of the sector models survive a trip to text and back. A table of offsets drives the forms that
 * take the current time as an argument, while a separate test moves the environment's clock to
 * cover the forms without one.
 */
#include "sectors/sector_models.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::ts;

constexpr qint64 kHour = qint64(3600) * 1000 * 1000;
constexpr qint64 kDay = 24 * kHour;

struct ExpiryCase {
    const char* label;
    qint64 offsetMicros;  // expiry minus now
    bool expired;
    qint64 days;
    bool near;
};

class MedicineExpiryTest : public ::testing::TestWithParam<ExpiryCase> {};

TEST_P(MedicineExpiryTest, DerivedFlags) {
    const auto& c = GetParam();
    const Timestamp now = ts(QStringLiteral("2026-03-15T10:30:00"));
    MedicineBatch b;
    b.expiry = Timestamp::fromMicros(now.micros() + c.offsetMicros);
    EXPECT_EQ(b.isExpired(now), c.expired);
    // Whole days are counted and cut toward zero: 91 days less a microsecond gives 90, and 30
    // hours ago gives -1, not -2. Five hours ago gives 0, the same as expiring right now, so the
    // day count alone can't tell whether a batch has expired.
    EXPECT_EQ(b.daysUntilExpiry(now), c.days);
    // Near needs both an unexpired batch and at most 90 whole days left.
    EXPECT_EQ(b.isNearExpiry(now), c.near);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MedicineExpiryTest,
    ::testing::Values(
        ExpiryCase{"far", 420 * kDay, false, 420, false},
        ExpiryCase{"exactly91days", 91 * kDay, false, 91, false},
        ExpiryCase{"justUnder91days", 91 * kDay - 1, false, 90, true},
        ExpiryCase{"90daysAndHours", 90 * kDay + 5 * kHour, false, 90, true},
        ExpiryCase{"exactlyNow", 0, false, 0, true},
        ExpiryCase{"hoursAgo", -5 * kHour, true, 0, false},
        ExpiryCase{"thirtyHoursAgo", -30 * kHour, true, -1, false},
        ExpiryCase{"longAgo", -400 * kDay, true, -400, false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MedicineExpiry, NoArgumentFormsUseRegisteredClock) {
    testing::TestEnv env(QStringLiteral("2026-03-15T10:30:00.000"));
    MedicineBatch b;
    b.expiry = ts(QStringLiteral("2026-04-14T10:30:00"));  // 30 days on
    EXPECT_EQ(b.daysUntilExpiry(), 30);
    EXPECT_TRUE(b.isNearExpiry());
    env.setNow(QStringLiteral("2026-04-15T10:30:00"));
    EXPECT_TRUE(b.isExpired());
    EXPECT_FALSE(b.isNearExpiry());
}

TEST(SectorEnums, NamesRoundTrip) {
    for (KotStatus s : kAllKotStatuses) EXPECT_EQ(kotStatusFromName(kotStatusName(s)), s);
    for (JobStatus s : kAllJobStatuses) EXPECT_EQ(jobStatusFromName(jobStatusName(s)), s);
    EXPECT_EQ(jobStatusName(JobStatus::inProgress), QStringLiteral("inProgress"));
    EXPECT_FALSE(kotStatusFromName(QStringLiteral("Cooking")).has_value());
}

}  // namespace
}  // namespace tijorix
