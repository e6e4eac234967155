/*
 * Stores sales on both sides of every limit of the trend query and checks what lands in which
 * bucket. All entries go in first through the fixture's builder, then one query over 30 days
 * returns a total and a count for each day and for 24 hours. The day buckets span the whole range,
 * while the hour buckets are expected to hold the last day alone.
 */
#include "db_test_util.h"

namespace tijorix {
namespace {

using testing::DbTest;

class DbSalesTrend : public DbTest {};

// Sales are bucketed by their local day and hour; other entry types, other
// shops and days outside the range stay out, whatever the number of entries
// in between.
TEST_F(DbSalesTrend, DaysAndHoursOfOneShopsSales) {
    const QDate today(2026, 3, 15);
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 100, "2026-03-15T00:00:00.000"));
    db().addEntry(entry("e_2", "biz_1", EntryType::sale, 50.5, "2026-03-15T09:59:59.999"));
    db().addEntry(entry("e_3", "biz_1", EntryType::sale, 20, "2026-03-15T09:00:00.000"));
    db().addEntry(entry("e_4", "biz_1", EntryType::sale, 300, "2026-03-14T23:59:59.999"));
    db().addEntry(entry("e_5", "biz_1", EntryType::sale, 7, "2026-02-14T12:00:00.000"));   // first day
    db().addEntry(entry("e_6", "biz_1", EntryType::sale, 999, "2026-02-13T23:59:59.999"));  // before
    db().addEntry(entry("e_7", "biz_1", EntryType::sale, 999, "2026-03-16T00:00:00.000"));  // after
    db().addEntry(entry("e_8", "biz_1", EntryType::expense, 999, "2026-03-15T09:30:00.000"));
    db().addEntry(entry("e_9", "biz_1", EntryType::paymentReceived, 999, "2026-03-15T09:30:00.000"));
    db().addEntry(entry("e_10", "biz_2", EntryType::sale, 999, "2026-03-15T09:30:00.000"));
    for (int i = 0; i < 150; ++i)  // more than the dashboard's recent list holds
        db().addEntry(entry(QStringLiteral("e_x%1").arg(i), "biz_1", EntryType::expense, 1, "2026-03-15T11:00:00.000"));

    // Both ends are part of the range: 15 March less 29 days is 14 February, which makes 30 days.
    const SalesTrend t = db().getSalesTrend("biz_1", today.addDays(-29), today);
    ASSERT_EQ(t.days.size(), 30);
    ASSERT_EQ(t.hours.size(), 24);
    EXPECT_EQ(t.day(today), (SalesBucket{170.5, 3}));
    EXPECT_EQ(t.day(today.addDays(-1)), (SalesBucket{300, 1}));
    EXPECT_EQ(t.day(today.addDays(-29)), (SalesBucket{7, 1}));
    EXPECT_EQ(t.day(today.addDays(-30)), SalesBucket{});
    EXPECT_EQ(t.hours.at(0), (SalesBucket{100, 1}));
    EXPECT_EQ(t.hours.at(9), (SalesBucket{70.5, 2}));
    // e_4 was sold at 23:59 on 14 March, so it counts for that day but not for hour 23, which
    // belongs to 15 March.
    EXPECT_EQ(t.hours.at(23), SalesBucket{});

    double sum = 0;
    // 170.5 + 300 + 7 = 477.5, so the other 27 days must add nothing.
    for (const SalesBucket& b : t.days) sum += b.total;
    EXPECT_DOUBLE_EQ(sum, 477.5);
    // A shop without sales still gets one zero bucket per day; a range that ends before it starts
    // gets none.
    EXPECT_TRUE(db().getSalesTrend("biz_none", today, today).days == QList<SalesBucket>(1));
    EXPECT_TRUE(db().getSalesTrend("biz_1", today, today.addDays(-1)).days.isEmpty());
}

}  // namespace
}  // namespace tijorix
