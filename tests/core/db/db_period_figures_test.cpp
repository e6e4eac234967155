#include "db_test_util.h"

#include "db/db_service.h"
#include "db/period_figures_reader.h"

namespace tijorix {
namespace {

using testing::DbTest;

class DbPeriodFigures : public DbTest {};

// Today, this month so far and the same days of last month are summed by
// type over the whole file, by local date; other shops and other days stay
// out, however many entries there are.
TEST_F(DbPeriodFigures, LedgerSumsByTypeOverTheirSpans) {
    const QDate today(2026, 3, 15);
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 100, "2026-03-15T00:00:00.000"));
    db().addEntry(entry("e_2", "biz_1", EntryType::sale, 50.5, "2026-03-15T23:59:59.999"));
    db().addEntry(entry("e_3", "biz_1", EntryType::expense, 30, "2026-03-15T09:00:00.000"));
    db().addEntry(entry("e_4", "biz_1", EntryType::purchase, 20, "2026-03-15T09:00:00.000"));
    db().addEntry(entry("e_5", "biz_1", EntryType::paymentReceived, 5, "2026-03-15T09:00:00.000"));
    db().addEntry(entry("e_6", "biz_1", EntryType::sale, 300, "2026-03-01T00:00:00.000"));   // this month
    db().addEntry(entry("e_7", "biz_1", EntryType::sale, 7, "2026-02-01T00:00:00.000"));     // last month, day 1
    db().addEntry(entry("e_8", "biz_1", EntryType::sale, 11, "2026-02-15T23:59:59.999"));    // last month, same day
    db().addEntry(entry("e_9", "biz_1", EntryType::sale, 999, "2026-02-16T00:00:00.000"));   // past the same day
    db().addEntry(entry("e_10", "biz_1", EntryType::sale, 999, "2026-03-16T00:00:00.000"));  // tomorrow
    db().addEntry(entry("e_11", "biz_2", EntryType::sale, 999, "2026-03-15T10:00:00.000"));  // another shop
    db().addEntry(entry("e_12", "biz_1", EntryType::inventoryAdd, 999, "2026-03-15T10:00:00.000"));
    for (int i = 0; i < 150; ++i)  // more than the lists in memory hold
        db().addEntry(entry(QStringLiteral("e_x%1").arg(i), "biz_1", EntryType::expense, 1, "2026-03-10T11:00:00.000"));

    const PeriodFigures f = PeriodFiguresReader(db()).read("biz_1", today);
    EXPECT_EQ(f.today, today);
    EXPECT_EQ(f.ledgerToday, (LedgerTotals{150.5, 30, 20, 5, 2}));
    EXPECT_EQ(f.ledgerMonth, (LedgerTotals{450.5, 180, 20, 5, 3}));
    EXPECT_EQ(f.ledgerLastMonth, (LedgerTotals{18, 0, 0, 0, 2}));
    EXPECT_DOUBLE_EQ(f.ledgerToday.profit(), 100.5);
    EXPECT_EQ(PeriodFiguresReader(db()).read("biz_none", today).ledgerMonth, LedgerTotals{});
    EXPECT_EQ(PeriodFiguresReader(db()).ledger("biz_1", today, today), LedgerTotals{});  // an empty span
}

TEST_F(DbPeriodFigures, InvoiceCountsAndSumsCoverEveryInvoice) {
    const QDate today(2026, 3, 15);
    for (int i = 0; i < 130; ++i) {
        Invoice inv = invoice(QStringLiteral("inv_%1").arg(i), "biz_1", QStringLiteral("25-26/%1").arg(i + 1),
                              i < 100 ? QStringLiteral("2026-03-10T10:00:00.000") : QStringLiteral("2026-02-10T10:00:00.000"));
        inv.cgst = 9;
        inv.sgst = 9;
        db().saveInvoice(inv, {});
    }
    Invoice other = invoice("inv_o", "biz_2", "1");
    db().saveInvoice(other, {});
    // Re-saving an invoice replaces it: still counted once.
    db().saveInvoice(invoice("inv_0", "biz_1", "25-26/1", "2026-03-10T10:00:00.000"), {});

    const PeriodFigures f = PeriodFiguresReader(db()).read("biz_1", today);
    EXPECT_EQ(f.invoicesAll.count, 130);
    EXPECT_DOUBLE_EQ(f.invoicesAll.billed, 130 * 118);
    EXPECT_DOUBLE_EQ(f.invoicesAll.tax, 129 * 18);
    EXPECT_EQ(f.invoicesMonth.count, 100);
    EXPECT_EQ(f.invoicesLastMonth.count, 30);
    EXPECT_EQ(PeriodFiguresReader(db()).invoices("biz_none"), InvoiceTotals{});
}

// The month before is compared up to today's day of the month, or whole
// when it is shorter; a trend needs a previous figure above 0.
TEST(PeriodFiguresSpans, LastMonthSpanAndChange) {
    const struct {
        QDate today, from, end;
    } spans[] = {
        {QDate(2026, 3, 15), QDate(2026, 2, 1), QDate(2026, 2, 16)},
        {QDate(2026, 3, 31), QDate(2026, 2, 1), QDate(2026, 3, 1)},
        {QDate(2026, 1, 1), QDate(2025, 12, 1), QDate(2025, 12, 2)},
    };
    for (const auto& s : spans) {
        EXPECT_EQ(PeriodFigures::lastMonthStart(s.today), s.from) << s.today.toString().toStdString();
        EXPECT_EQ(PeriodFigures::lastMonthEnd(s.today), s.end) << s.today.toString().toStdString();
    }
    EXPECT_DOUBLE_EQ(*PeriodFigures::changePercent(110, 100), 10.0);
    EXPECT_DOUBLE_EQ(*PeriodFigures::changePercent(50, 100), -50.0);
    EXPECT_FALSE(PeriodFigures::changePercent(500, 0).has_value());  // a new shop has no trend
    EXPECT_FALSE(PeriodFigures::changePercent(500, -20).has_value());
}

}  // namespace
}  // namespace tijorix
