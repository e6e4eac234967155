#include "db_test_util.h"

#include "db/period_figures_reader.h"

#include <QRandomGenerator>

namespace tijorix {
namespace {

using testing::DbTest;
using testing::RawDb;

// The dashboard figures come from running totals kept by triggers. Whatever
// writes the rows (the service, another connection, an update of the
// business id, a replace by id, a delete), they equal sums over the rows.
class DbRunningTotals : public DbTest {
protected:
    DashboardStats summed(const QString& biz) {
        DashboardStats s;
        s.totalSales = sqlOne(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM entries WHERE business_id = '%1' "
                                             "AND type = 'sale' AND category IS NOT 'payments'").arg(biz)).toDouble();
        s.totalExpenses = sqlOne(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM entries WHERE business_id = '%1' "
                                                "AND type = 'expense' AND category IS NOT 'supplier_payment'").arg(biz)).toDouble();
        const double purchases = sqlOne(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM entries WHERE "
                                                       "business_id = '%1' AND type = 'purchase'").arg(biz)).toDouble();
        s.profit = s.totalSales - s.totalExpenses - purchases;
        s.gstPayable = sqlOne(QStringLiteral("SELECT COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + "
                                             "COALESCE(igst, 0)), 0) FROM invoices WHERE business_id = '%1'").arg(biz))
                           .toDouble();
        return s;
    }
    void expectMatches(const QString& biz) {
        SCOPED_TRACE(biz.toStdString());
        // The hourly sales sums against the rows, over every day written.
        const SalesTrend t = db().getSalesTrend(biz, QDate(2026, 3, 1), QDate(2026, 3, 31));
        for (int d = 0; d < t.days.size(); ++d) {
            const QString day = t.from.addDays(d).toString(Qt::ISODate);
            const auto rows = sql(QStringLiteral("SELECT COALESCE(SUM(amount), 0), COUNT(*) FROM entries WHERE "
                                                 "business_id = '%1' AND type = 'sale' AND category IS NOT 'payments' "
                                                 "AND substr(created_at, 1, 10) "
                                                 "= '%2'").arg(biz, day));
            EXPECT_NEAR(t.days.at(d).total, rows.first().at(0).toDouble(), 1e-6) << day.toStdString();
            EXPECT_EQ(t.days.at(d).count, rows.first().at(1).toInt()) << day.toStdString();
        }
        // The ledger's figures of a span of days against the rows: the whole
        // month, a week and single days.
        const QList<QPair<QDate, QDate>> spans{{QDate(2026, 3, 1), QDate(2026, 4, 1)},
                                               {QDate(2026, 3, 8), QDate(2026, 3, 15)},
                                               {QDate(2026, 3, 15), QDate(2026, 3, 16)},
                                               {QDate(2026, 3, 20), QDate(2026, 3, 21)}};
        for (const auto& [from, end] : spans) {
            const LedgerTotals held = PeriodFiguresReader(db()).ledger(biz, from, end);
            const QString where = QStringLiteral("business_id = '%1' AND created_at >= '%2' AND created_at < '%3'")
                                      .arg(biz, from.toString(Qt::ISODate), end.toString(Qt::ISODate));
            auto sum = [&](const char* which) {
                return sqlOne(QStringLiteral("SELECT COALESCE(SUM(amount), 0) FROM entries WHERE %1 AND %2")
                                  .arg(where, QLatin1String(which)))
                    .toDouble();
            };
            EXPECT_NEAR(held.sales, sum("type = 'sale' AND category IS NOT 'payments'"), 0.005);
            EXPECT_EQ(held.salesCount, sqlOne(QStringLiteral("SELECT COUNT(*) FROM entries WHERE %1 AND type = 'sale' "
                                                             "AND category IS NOT 'payments'").arg(where)).toInt());
            EXPECT_NEAR(held.expenses, sum("type = 'expense' AND category IS NOT 'supplier_payment'"), 0.005);
            EXPECT_NEAR(held.purchases, sum("type = 'purchase'"), 0.005);
            EXPECT_NEAR(held.paymentsIn, sum("(type = 'paymentReceived' OR type = 'sale' AND category IS 'payments')"),
                        0.005);
        }
        const DashboardStats got = db().getStats(biz);
        const DashboardStats want = summed(biz);
        EXPECT_NEAR(got.totalSales, want.totalSales, 1e-6);
        EXPECT_NEAR(got.totalExpenses, want.totalExpenses, 1e-6);
        EXPECT_NEAR(got.profit, want.profit, 1e-6);
        EXPECT_NEAR(got.gstPayable, want.gstPayable, 1e-6);
    }
};

TEST_F(DbRunningTotals, EveryKindOfWriteKeepsThemEqualToTheRows) {
    QRandomGenerator rng(7);
    const QStringList bizes{"biz_1", "biz_2"};
    const EntryType types[] = {EntryType::sale, EntryType::expense, EntryType::purchase, EntryType::paymentReceived};
    for (int i = 0; i < 300; ++i) {
        // Ids repeat, so many writes replace an earlier row of another type,
        // amount or business.
        const QString id = QStringLiteral("e_%1").arg(rng.bounded(60));
        const QString biz = bizes.at(rng.bounded(2));
        const double amount = rng.bounded(100000) / 100.0;
        const QString at = QStringLiteral("2026-03-%1T%2:30:00.000")
                               .arg(1 + rng.bounded(28), 2, 10, QLatin1Char('0'))
                               .arg(rng.bounded(24), 2, 10, QLatin1Char('0'));
        LedgerEntry e = entry(id, biz, types[rng.bounded(4)], amount, at);
        // Some expenses are payments to suppliers, which are no expense.
        if (e.type == EntryType::expense && rng.bounded(3) == 0) e.category = QStringLiteral("supplier_payment");
        // Some sales are payments received as older versions stored them.
        if (e.type == EntryType::sale && rng.bounded(4) == 0) e.category = QStringLiteral("payments");
        db().saveEntry(e);  // a re-save by id
        if (i % 7 == 0) {
            Invoice inv = invoice(QStringLiteral("inv_%1").arg(rng.bounded(20)), biz,
                                  QStringLiteral("25-26/%1").arg(i, 4, 10, QLatin1Char('0')));
            if (rng.bounded(2)) inv.igst = amount / 10;
            else inv.cgst = inv.sgst = amount / 20;
            db().saveInvoice(inv, {line("A")});
        }
    }
    expectMatches("biz_1");
    expectMatches("biz_2");

    // Another connection: plain inserts, updates of type, amount and business,
    // deletes.
    {
        RawDb raw(env.dbPath());
        raw.exec("INSERT INTO entries (id, business_id, type, amount, created_at) VALUES "
                 "('x_1', 'biz_3', 'sale', 12.5, '2026-03-15T10:00:00.000')");
        raw.exec("UPDATE entries SET type = 'expense' WHERE id = 'e_1'");
        raw.exec("UPDATE entries SET category = 'supplier_payment' WHERE id IN ('e_8', 'e_9', 'e_10')");
        raw.exec("UPDATE entries SET category = 'rent' WHERE id IN ('e_11', 'e_12') OR category = 'supplier_payment' "
                 "AND id IN ('e_13', 'e_14', 'e_15', 'e_16')");
        raw.exec("UPDATE entries SET type = 'expense', category = 'supplier_payment' WHERE id = 'e_17'");
        raw.exec("UPDATE entries SET type = 'sale', category = 'payments' WHERE id IN ('e_18', 'e_19')");
        raw.exec("UPDATE entries SET category = 'general' WHERE category = 'payments' AND id IN ('e_20', 'e_21', "
                 "'e_22', 'e_23', 'e_24', 'e_25')");
        raw.exec("UPDATE entries SET amount = amount * 2 WHERE business_id = 'biz_1' AND type = 'sale'");
        raw.exec("UPDATE entries SET business_id = 'biz_3' WHERE id IN ('e_2', 'e_3')");
        raw.exec("UPDATE entries SET created_at = '2026-03-20T08:00:00.000' WHERE id IN ('e_6', 'e_7')");
        raw.exec("DELETE FROM entries WHERE id IN ('e_4', 'e_5')");
        raw.exec("UPDATE invoices SET cgst = NULL WHERE id = 'inv_1'");
        raw.exec("DELETE FROM invoices WHERE id = 'inv_2'");
    }
    db().adoptOrphanEntries("biz_2");
    for (const char* b : {"biz_1", "biz_2", "biz_3", "biz_none"}) expectMatches(QString::fromLatin1(b));
    EXPECT_EQ(db().getStats("biz_none"), DashboardStats{});
}

TEST_F(DbRunningTotals, AFileWithoutThemGetsThemFromItsRows) {
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 1000));
    db().addEntry(entry("e_2", "biz_1", EntryType::purchase, 300));
    Invoice inv = invoice("inv_1", "biz_1", "25-26/0001");
    inv.igst = 18;
    db().saveInvoice(inv, {});
    db().close();
    {
        // As an older build left it: no table, no triggers, and rows written
        // since.
        RawDb raw(env.dbPath());
        for (const auto& r : raw.rows("SELECT name FROM sqlite_master WHERE type = 'trigger'"))
            raw.exec(QStringLiteral("DROP TRIGGER %1").arg(r[0].toString()));
        raw.exec("DROP TABLE business_totals");
        raw.exec("DROP TABLE sales_by_hour");
        raw.exec("PRAGMA user_version = 2");  // the version such a build wrote
        raw.exec("INSERT INTO entries (id, business_id, type, amount, created_at) VALUES "
                 "('e_3', 'biz_1', 'expense', 50, '2026-03-15T10:00:00.000')");
    }
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{1000, 50, 650, 18}));
    EXPECT_EQ(db().getSalesTrend("biz_1", QDate(2026, 3, 15), QDate(2026, 3, 15)).days.first(), (SalesBucket{1000, 1}));
    db().addEntry(entry("e_4", "biz_1", EntryType::sale, 1));
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{1001, 50, 651, 18}));
}

// A file whose totals counted payments to suppliers as expenses (as files of
// version 5 and 6 did) has them recomputed from its rows when it opens, and
// later payments stay out.
TEST_F(DbRunningTotals, AFileThatCountedSupplierPaymentsAsExpensesIsRecounted) {
    db().addEntry(entry("e_1", "biz_1", EntryType::purchase, 1000));
    LedgerEntry paid = entry("e_2", "biz_1", EntryType::expense, 1000);
    paid.category = QStringLiteral("supplier_payment");
    db().addEntry(paid);
    db().addEntry(entry("e_3", "biz_1", EntryType::expense, 40));
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{0, 40, -1040, 0}));
    db().close();
    {
        RawDb raw(env.dbPath());
        raw.exec("UPDATE business_totals SET expenses = 1040");
        raw.exec("PRAGMA user_version = 5");
    }
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{0, 40, -1040, 0}));
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    paid.id = QStringLiteral("e_4");
    db().addEntry(paid);
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{0, 40, -1040, 0}));
    expectMatches("biz_1");
}

// A file whose totals counted spoken payments (sales of category "payments",
// as versions before 9 stored them) as sales has its sales and its sales by
// hour recomputed when it opens; such rows written later stay out too.
TEST_F(DbRunningTotals, AFileThatCountedSpokenPaymentsAsSalesIsRecounted) {
    db().addEntry(entry("e_1", "biz_1", EntryType::sale, 700, "2026-03-15T10:00:00.000"));
    LedgerEntry spoken = entry("e_2", "biz_1", EntryType::sale, 500, "2026-03-15T10:20:00.000");
    spoken.category = QStringLiteral("payments");
    db().addEntry(spoken);
    db().close();
    {
        RawDb raw(env.dbPath());
        raw.exec("UPDATE business_totals SET sales = 1200");
        raw.exec("UPDATE sales_by_hour SET total = 1200, count = 2");
        raw.exec("PRAGMA user_version = 8");
    }
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{700, 0, 700, 0}));
    EXPECT_EQ(db().getSalesTrend("biz_1", QDate(2026, 3, 15), QDate(2026, 3, 15)).days.first(), (SalesBucket{700, 1}));
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    spoken.id = QStringLiteral("e_3");
    db().addEntry(spoken);
    EXPECT_EQ(db().getStats("biz_1"), (DashboardStats{700, 0, 700, 0}));
    // The period's figures count it as money in, not as a sale.
    const LedgerTotals t = PeriodFiguresReader(db()).ledger("biz_1", QDate(2026, 3, 1), QDate(2026, 4, 1));
    EXPECT_EQ(t.sales, 700);
    EXPECT_EQ(t.salesCount, 1);
    EXPECT_EQ(t.paymentsIn, 1000);
    expectMatches("biz_1");
}

}  // namespace
}  // namespace tijorix
