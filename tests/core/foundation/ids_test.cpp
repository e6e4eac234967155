#include "support/test_env.h"
#include "foundation/ids.h"

#include <QSet>

namespace tijorix {
namespace {

using testing::EnvTest;

// The last value handed out is kept per prefix for the whole process, so each
// test uses prefixes of its own.
qint64 valueOf(const QString& id, const QString& prefix) {
    EXPECT_TRUE(id.startsWith(prefix)) << id.toStdString();
    bool ok = false;
    const qint64 v = id.mid(prefix.size()).toLongLong(&ok);
    EXPECT_TRUE(ok) << id.toStdString();
    return v;
}

class IdsTest : public EnvTest {};

// Under a fixed clock a value may carry up to a second's worth of extra
// units so that separate runs do not repeat each other; it never goes below
// the clock.
constexpr qint64 kFixedClockSpread = 1'000'000;

TEST_F(IdsTest, MicroIdIsPrefixAndClockMicroseconds) {
    const qint64 v = valueOf(ids::micro(QStringLiteral("tid_a_")), QStringLiteral("tid_a_"));
    EXPECT_GE(v, env.clock().now().micros());
    EXPECT_LT(v, env.clock().now().micros() + kFixedClockSpread);
}

TEST_F(IdsTest, MilliIdIsPrefixAndClockMilliseconds) {
    const qint64 v = valueOf(ids::milli(QStringLiteral("tid_b_")), QStringLiteral("tid_b_"));
    EXPECT_GE(v, env.clock().now().millis());
    EXPECT_LT(v, env.clock().now().millis() + kFixedClockSpread);
}

TEST_F(IdsTest, NeverRepeatWithinOneMicrosecondOfAFixedClock) {
    const QString prefix = QStringLiteral("tid_c_");
    QSet<QString> seen;
    qint64 last = -1;
    for (int i = 0; i < 5000; ++i) {
        const QString id = ids::micro(prefix);
        EXPECT_FALSE(seen.contains(id)) << id.toStdString();
        seen.insert(id);
        const qint64 v = valueOf(id, prefix);
        EXPECT_GT(v, last);
        last = v;
    }
    EXPECT_EQ(seen.size(), 5000);
}

TEST_F(IdsTest, MilliIdsNeverRepeatEitherAndStayIncreasingWhenTheClockGoesBack) {
    const QString prefix = QStringLiteral("tid_d_");
    const qint64 first = valueOf(ids::milli(prefix), prefix);
    const qint64 second = valueOf(ids::milli(prefix), prefix);
    EXPECT_GT(second, first);
    env.setNow(QStringLiteral("2020-01-01T00:00:00.000"));
    const qint64 third = valueOf(ids::milli(prefix), prefix);
    EXPECT_GT(third, second);
}

TEST_F(IdsTest, MilliAtUsesTheGivenTimeAndBumpsRepeats) {
    const QString prefix = QStringLiteral("tid_e_");
    EXPECT_EQ(ids::milliAt(prefix, 1741163700000), prefix + QStringLiteral("1741163700000"));
    EXPECT_EQ(ids::milliAt(prefix, 1741163700000), prefix + QStringLiteral("1741163700001"));
    EXPECT_EQ(ids::milliAt(prefix, 1741163800000), prefix + QStringLiteral("1741163800000"));
}

TEST_F(IdsTest, PrefixesAreIndependent) {
    EXPECT_EQ(ids::milliAt(QStringLiteral("tid_f_"), 1000), QStringLiteral("tid_f_1000"));
    EXPECT_EQ(ids::milliAt(QStringLiteral("tid_f_"), 1000), QStringLiteral("tid_f_1001"));
    EXPECT_EQ(ids::milliAt(QStringLiteral("tid_g_"), 1000), QStringLiteral("tid_g_1000"));
}

TEST_F(IdsTest, WellKnownPrefixes) {
    EXPECT_STREQ(ids::kEntry, "e_");
    EXPECT_STREQ(ids::kInvoice, "inv_");
    EXPECT_STREQ(ids::kItem, "item_");
    EXPECT_STREQ(ids::kCustomer, "cust_");
    EXPECT_STREQ(ids::kSupplier, "supp_");
    EXPECT_STREQ(ids::kUser, "usr_");
    EXPECT_STREQ(ids::kUpi, "upi_");
    EXPECT_STREQ(ids::kBusiness, "biz_");
    EXPECT_STREQ(ids::kNoBusiness, "my_business");
    EXPECT_STREQ(ids::kOrphanBusiness, "active_business");
}

}  // namespace
}  // namespace tijorix
