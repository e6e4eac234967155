#include "support/test_env.h"
#include "foundation/ids.h"

#include <QRegularExpression>
#include <QSet>

namespace tijorix {
namespace {

using testing::EnvTest;

// "<prefix><digits>_<tail>": the time part as a number, checked against the
// shape every new id has.
qint64 valueOf(const QString& id, const QString& prefix) {
    static const QRegularExpression shape(QStringLiteral("^([0-9]+)_[0-9a-z]{%1}$").arg(ids::kTailLength));
    EXPECT_TRUE(id.startsWith(prefix)) << id.toStdString();
    const auto m = shape.match(id.mid(prefix.size()));
    EXPECT_TRUE(m.hasMatch()) << id.toStdString();
    return m.captured(1).toLongLong();
}

// The last value handed out is kept per prefix for the whole process, so each
// test uses prefixes of its own.
class IdsTest : public EnvTest {};

TEST_F(IdsTest, MicroAndMilliIdsArePrefixClockAndRandomTail) {
    EXPECT_EQ(valueOf(ids::micro(QStringLiteral("tid_a_")), QStringLiteral("tid_a_")), env.clock().now().micros());
    EXPECT_EQ(valueOf(ids::milli(QStringLiteral("tid_b_")), QStringLiteral("tid_b_")), env.clock().now().millis());
    EXPECT_EQ(valueOf(ids::milliAt(QStringLiteral("tid_e_"), 1741163700000), QStringLiteral("tid_e_")),
              1741163700000);
}

TEST_F(IdsTest, TimePartNeverRepeatsWithinOneRunOfAFixedClock) {
    const QString prefix = QStringLiteral("tid_c_");
    qint64 last = -1;
    for (int i = 0; i < 5000; ++i) {
        const qint64 v = valueOf(ids::micro(prefix), prefix);
        EXPECT_GT(v, last);
        last = v;
    }
}

TEST_F(IdsTest, TimePartStaysIncreasingWhenTheClockGoesBack) {
    const QString prefix = QStringLiteral("tid_d_");
    const qint64 first = valueOf(ids::milli(prefix), prefix);
    env.setNow(QStringLiteral("2020-01-01T00:00:00.000"));
    EXPECT_GT(valueOf(ids::milli(prefix), prefix), first);
}

TEST_F(IdsTest, MilliAtBumpsRepeatsPerPrefix) {
    EXPECT_EQ(valueOf(ids::milliAt(QStringLiteral("tid_f_"), 1000), QStringLiteral("tid_f_")), 1000);
    EXPECT_EQ(valueOf(ids::milliAt(QStringLiteral("tid_f_"), 1000), QStringLiteral("tid_f_")), 1001);
    EXPECT_EQ(valueOf(ids::milliAt(QStringLiteral("tid_g_"), 1000), QStringLiteral("tid_g_")), 1000);
}

// Separate runs under the same fixed clock (--now) start from the same time:
// the tail alone keeps their ids apart.
TEST_F(IdsTest, SeparateRunsUnderTheSameFixedClockNeverRepeat) {
    QSet<QString> seen;
    for (int run = 0; run < 2500; ++run) {
        ids::forgetIssued();
        seen.insert(ids::micro(QStringLiteral("tid_h_")));
        seen.insert(ids::milli(QStringLiteral("tid_i_")));
    }
    EXPECT_EQ(seen.size(), 5000);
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
