/*
 * Fills databases with generated shops and reads the rows back through the database service to
 * check counts, ids, invoice numbering, tax, balances, stock and dashboard figures. `readBooks`
 * gathers one shop into a value that can be compared whole, and `movesOf` works out balances and
 * stock from the entries alone, so the stored figures are checked against a second calculation. A
 * database takes one seed and refuses the next, so tests that need several shops open further
 * databases or environments. The last tests cover refused options, leftover rows, and seeds
 * stopped by an exception or by a killed child process.
 */
#include "demo/demo_data.h"

#include "support/test_env.h"

#include "db/db_service.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace tijorix {
namespace {

using testing::EnvTest;
using testing::TestEnv;
using testing::ts;

// The small shop that most tests start from and then adjust. Expected numbers elsewhere derive
// from it: 200 entries at a ratio of 0.1 give 20 invoices, and at three lines each those give 60
// invoice lines. Changing a value here means changing those expectations too.
DemoOptions small(quint64 seed = 7) {
    DemoOptions o;
    o.entries = 200;
    o.invoiceRatio = 0.1;  // 20 invoices
    o.customers = 10;
    o.suppliers = 3;
    o.items = 20;
    o.batchSize = 64;  // several transactions
    o.seed = seed;
    return o;
}

// Everything the generator wrote for one business, read back through the records.
struct Books {
    // Empty when no business row exists. A default `Books{}` therefore stands for a shop of which
    // nothing was stored, and the tests of interrupted seeds compare against it.
    std::optional<Business> business;
    QList<Customer> customers;
    QList<Supplier> suppliers;
    QList<Item> items;
    QList<LedgerEntry> entries;
    QList<Invoice> invoices;
    QList<InvoiceLines> lines;  // per invoice, same order
    // Compares every member, and the lists element by element in order, so two shops are equal
    // only if their rows also come back in the same order.
    bool operator==(const Books&) const = default;
};

Books readBooks(DbService& db, const QString& biz) {
    Books b;
    b.business = db.getBusiness(biz);
    b.customers = db.getCustomers(biz);
    b.suppliers = db.getSuppliers(biz);
    b.items = db.getItems(biz);
    // The two limits lie far above any shop seeded here, so the lists are complete and sums over
    // them can be compared with the stored totals.
    b.entries = db.getRecentEntries(biz, 1000000);
    b.invoices = db.getInvoices(biz, 1000000);
    for (const Invoice& inv : b.invoices) b.lines << db.getInvoiceItems(inv.id);
    return b;
}

class DemoDataTest : public EnvTest {};

// Seeds 7, 7 and 8 go into three separate database files. The first two must match in every
// record, while the third must differ in both entries and customers.
TEST_F(DemoDataTest, SameSeedGivesSameBooksAndAnotherSeedDoesNot) {
    DbService second(env.dir() + QStringLiteral("/second.db"));
    DbService third(env.dir() + QStringLiteral("/third.db"));
    const DemoResult r1 = DemoData::seed(env.db(), small(7));
    const DemoResult r2 = DemoData::seed(second, small(7));
    DemoData::seed(third, small(8));

    EXPECT_EQ(r1.businessId, r2.businessId);
    const Books a = readBooks(env.db(), r1.businessId);
    EXPECT_TRUE(a == readBooks(second, r2.businessId));
    // The third shop is read under the first shop's id, so this comparison counts on the seed
    // having no part in the business id.
    const Books c = readBooks(third, r1.businessId);
    EXPECT_NE(a.entries, c.entries);
    EXPECT_NE(a.customers, c.customers);
}

TEST_F(DemoDataTest, WritesTheCountsItReportsAndEveryRowConvertsBack) {
    std::vector<std::pair<qint64, qint64>> progress;
    DemoOptions o = small();
    // The callback keeps a reference to `progress`, so the vector has to outlive the seed call.
    // Each report is stored as it comes and judged after the run.
    o.progress = [&](qint64 done, qint64 total) { progress.emplace_back(done, total); };
    const DemoResult r = DemoData::seed(env.db(), o);

    EXPECT_EQ(r.businessId, QStringLiteral("biz_local_user"));
    EXPECT_EQ(r.entries, 200);
    EXPECT_EQ(r.invoices, 20);
    EXPECT_EQ(r.invoiceLines, 60);

    const Books b = readBooks(env.db(), r.businessId);  // throws if a row does not convert
    // Stops the test here if there is no business, because the following lines dereference the
    // optional.
    ASSERT_TRUE(b.business);
    EXPECT_EQ(b.business->id, r.businessId);
    // The first two digits of a GSTIN are the state code, so the business's state and its GSTIN
    // have to agree on 27.
    EXPECT_EQ(b.business->stateCode, QStringLiteral("27"));
    EXPECT_TRUE(b.business->gstin && b.business->gstin->startsWith(QStringLiteral("27")));
    EXPECT_TRUE(b.business->upiId && b.business->upiId->contains(QLatin1Char('@')));
    EXPECT_EQ(b.customers.size(), 10);
    EXPECT_EQ(b.suppliers.size(), 3);
    EXPECT_EQ(b.items.size(), 20);
    EXPECT_EQ(b.entries.size(), 200);
    EXPECT_EQ(b.invoices.size(), 20);

    // Ids carry their prefixes and never repeat.
    QSet<QString> seen;
    for (const auto& c : b.customers) EXPECT_TRUE(c.id.startsWith(QStringLiteral("cust_"))) << c.id.toStdString();
    for (const auto& s : b.suppliers) EXPECT_TRUE(s.id.startsWith(QStringLiteral("supp_"))) << s.id.toStdString();
    for (const auto& i : b.items) EXPECT_TRUE(i.id.startsWith(QStringLiteral("item_"))) << i.id.toStdString();
    for (const auto& e : b.entries) {
        ASSERT_TRUE(e.id);
        EXPECT_TRUE(e.id->startsWith(QStringLiteral("e_")));
        EXPECT_FALSE(seen.contains(*e.id)) << e.id->toStdString();
        seen.insert(*e.id);
        // Strictly before the clock's present moment: a generated entry may not carry the current
        // time or a later one.
        EXPECT_LT(e.createdAt, env.clock().now());
    }

    // Progress rises to the total and ends there.
    ASSERT_FALSE(progress.empty());
    // Starts at the second report and compares it with the one before. The rise is strict, so
    // reporting the same count twice fails as well.
    for (size_t k = 1; k < progress.size(); ++k) EXPECT_GT(progress[k].first, progress[k - 1].first);
    EXPECT_EQ(progress.back().first, progress.back().second);
    // One business, 10 customers, 3 suppliers, 20 items and 200 entries make 234 steps. Invoices
    // and their lines add none of their own, since each invoice already has its sale among the
    // entries.
    EXPECT_EQ(progress.back().second, 1 + 10 + 3 + 20 + 200);
}

TEST_F(DemoDataTest, InvoicesAreNumberedPerFinancialYearInDateOrderWithTheirEntries) {
    DemoOptions o = small();  // 11 .. 15 Mar 2026: all in 25-26
    const DemoResult r = DemoData::seed(env.db(), o);
    const Books b = readBooks(env.db(), r.businessId);

    QList<Invoice> byDate = b.invoices;  // newest first from the register
    // Numbers are handed out in date order, so the register is turned round to oldest first. The
    // loop can then expect 25-26/0001, 25-26/0002 and so on up to 25-26/0020.
    std::reverse(byDate.begin(), byDate.end());
    QSet<QString> numbers;
    int expected = 1;
    // These record that both kinds of tax turned up. Without them the checks on IGST invoices
    // could pass simply because no such invoice was generated.
    bool sawIgst = false, sawSplit = false;
    for (const Invoice& inv : byDate) {
        EXPECT_EQ(inv.invoiceNo, QStringLiteral("25-26/%1").arg(expected++, 4, 10, QLatin1Char('0')));
        EXPECT_FALSE(numbers.contains(inv.invoiceNo));
        numbers.insert(inv.invoiceNo);

        const InvoiceLines lines = env.db().getInvoiceItems(inv.id);
        ASSERT_EQ(lines.size(), 3);
        double sub = 0, cgst = 0, sgst = 0, igst = 0;
        for (const InvoiceLine& l : lines) {
            sub += l.amount;
            cgst += l.cgst;
            sgst += l.sgst;
            igst += l.igst;
            // Each line is either split inside the state or IGST, never both.
            EXPECT_TRUE(l.igst == 0 || l.cgst == 0);
        }
        // The header's figures must be the sums of its lines. The tolerance of 0.005 is half of
        // the second decimal, enough for floating-point noise but not for a difference of 0.01.
        EXPECT_NEAR(inv.subtotal, sub, 0.005);
        EXPECT_NEAR(inv.cgst, cgst, 0.005);
        EXPECT_NEAR(inv.sgst, sgst, 0.005);
        EXPECT_NEAR(inv.igst, igst, 0.005);
        // The total is the plain sum of subtotal and taxes, so an invoice rounded to a whole rupee
        // would fail here unless the sum was already whole.
        EXPECT_NEAR(inv.total, inv.subtotal + inv.cgst + inv.sgst + inv.igst, 0.005);
        // IGST applies to sales across state borders. The shop is in state 27, so the buyer needs
        // a GSTIN, and it must begin with another state's code.
        if (inv.igst > 0) {
            sawIgst = true;
            ASSERT_TRUE(inv.customerGstin);
            EXPECT_FALSE(inv.customerGstin->startsWith(QStringLiteral("27")));
        }
        if (inv.cgst > 0) sawSplit = true;

        // The invoice's sale entry: id "e_" + invoice id, same amount and time.
        const auto it = std::find_if(b.entries.begin(), b.entries.end(),
                                     [&](const LedgerEntry& e) { return e.id == QStringLiteral("e_") + inv.id; });
        // Has to be fatal, because the iterator is dereferenced on the next line.
        ASSERT_NE(it, b.entries.end()) << inv.id.toStdString();
        EXPECT_EQ(it->type, EntryType::sale);
        EXPECT_EQ(it->source, QStringLiteral("invoice"));
        EXPECT_EQ(it->voucherNo, inv.invoiceNo);
        EXPECT_DOUBLE_EQ(it->amount, inv.total);
        EXPECT_EQ(it->createdAt, inv.invoiceDate);
    }
    EXPECT_TRUE(sawSplit);
    EXPECT_TRUE(sawIgst);

    // The app's next number follows the generated ones.
    EXPECT_EQ(env.db().nextInvoiceNo(r.businessId), QStringLiteral("25-26/0021"));
}

// 200 entries at 5 a day make 40 days: 20 in March from the 12th on, and 20 in April. The clock is
// set before seeding because the history is laid out backwards from now.
TEST_F(DemoDataTest, NumberingRestartsInANewFinancialYear) {
    env.setNow(QStringLiteral("2026-04-20T12:00:00.000"));
    DemoOptions o = small();
    o.entriesPerDay = 5;  // 40 days, 12 Mar .. 20 Apr 2026: spans 1 April
    const DemoResult r = DemoData::seed(env.db(), o);
    QList<Invoice> byDate = env.db().getInvoices(r.businessId, 1000);
    std::reverse(byDate.begin(), byDate.end());
    int seq = 0;
    QString year;
    for (const Invoice& inv : byDate) {
        const QString fy = inv.invoiceDate.date() < QDate(2026, 4, 1) ? QStringLiteral("25-26/") : QStringLiteral("26-27/");
        // Invoices come oldest first, so the year changes once after the first invoice has set it.
        // Resetting to 0 before `++seq` makes the first number of each year 0001: the first
        // invoice from 1 April on must be 26-27/0001, however far the old year counted.
        if (fy != year) {
            year = fy;
            seq = 0;
        }
        EXPECT_EQ(inv.invoiceNo, fy + QStringLiteral("%1").arg(++seq, 4, 10, QLatin1Char('0')));
    }
    // Makes sure the walk really reached the new year; otherwise the restart would not have been
    // tested.
    EXPECT_EQ(year, QStringLiteral("26-27/"));
}

TEST_F(DemoDataTest, StatsAgreeWithAHandSumOfTheEntries) {
    const DemoResult r = DemoData::seed(env.db(), small());
    const Books b = readBooks(env.db(), r.businessId);
    // Purchases are summed apart from expenses, because the dashboard reports expenses without
    // them but takes both off the profit. The GST figure comes from the invoices, not from the
    // entries.
    double sales = 0, expenses = 0, purchases = 0, gst = 0;
    QSet<EntryType> types;
    for (const LedgerEntry& e : b.entries) {
        types.insert(e.type);
        if (e.type == EntryType::sale) sales += e.amount;
        // Payments to suppliers settle purchases already counted.
        if (e.type == EntryType::expense && e.category != QStringLiteral("supplier_payment")) expenses += e.amount;
        if (e.type == EntryType::purchase) purchases += e.amount;
    }
    for (const Invoice& inv : b.invoices) gst += inv.cgst + inv.sgst + inv.igst;
    // A realistic mix of every kind of entry the shop makes.
    EXPECT_EQ(types, (QSet<EntryType>{EntryType::sale, EntryType::expense, EntryType::purchase,
                                      EntryType::paymentReceived}));

    const DashboardStats s = env.db().getStats(r.businessId);
    EXPECT_NEAR(s.totalSales, sales, 0.01);
    EXPECT_NEAR(s.totalExpenses, expenses, 0.01);
    EXPECT_NEAR(s.profit, sales - expenses - purchases, 0.01);
    EXPECT_NEAR(s.gstPayable, gst, 0.01);
    // Rules out an agreement in which both sides are simply zero.
    EXPECT_GT(s.totalSales, 0);
    EXPECT_GT(s.gstPayable, 0);
}

// Checks the ready-made demo options for variety. A positive customer balance is money owed to the
// shop and a negative one an advance, while a positive supplier balance is money the shop owes.
TEST_F(DemoDataTest, DemoShopHasUdhaarAdvancesPayablesAndLowStock) {
    const DemoResult r = DemoData::seed(env.db(), DemoOptions::demo());
    const Books b = readBooks(env.db(), r.businessId);
    EXPECT_EQ(b.customers.size(), 25);
    EXPECT_EQ(b.items.size(), 60);
    EXPECT_EQ(b.suppliers.size(), 8);
    const auto count = [](const auto& list, auto pred) { return std::count_if(list.begin(), list.end(), pred); };
    EXPECT_GE(count(b.customers, [](const Customer& c) { return c.balance > 0; }), 5);
    EXPECT_GE(count(b.customers, [](const Customer& c) { return c.balance < 0; }), 1);
    EXPECT_GE(count(b.suppliers, [](const Supplier& s) { return s.balance > 0; }), 4);
    EXPECT_GE(count(b.items, [](const Item& i) { return i.isLowStock(); }), 3);
    for (const Item& i : b.items) {
        EXPECT_TRUE(i.hsn && !i.hsn->isEmpty()) << i.name.toStdString();
        EXPECT_GT(i.rate, 0);
        // No item may have a purchase rate above its selling rate, which would make it sell at a
        // loss.
        EXPECT_LE(i.purchaseRate, i.rate);
        EXPECT_TRUE(QList<double>({0, 5, 12, 18, 28}).contains(i.gstRate)) << i.name.toStdString();
    }
}

// What the day book says moved: balances by customer or supplier id and
// stock by item name ("<item> x <qty>" sold, "<item> x <qty> from <supplier>"
// bought), read from the stored rows alone.
struct Moves {
    // Customers and suppliers share this one table, which works because their ids carry different
    // prefixes, `cust_` and `supp_`.
    QHash<QString, double> balance;
    // Keyed by name because descriptions hold no item id. Two items with the same name would have
    // their movements added together.
    QHash<QString, double> stock;
};

// Replays the entries into net changes, starting from zero. Callers add the opening figures and
// look up with `value()`, which gives 0 for a party or item that never moved.
Moves movesOf(const QList<LedgerEntry>& entries) {
    // "Atta x 12 from Some Supplier" gives "Atta" and 12. The first group is greedy, so a name may
    // itself contain " x ": "Soap 4 x 100 g x 2" splits into "Soap 4 x 100 g" and 2.
    static const QRegularExpression goods(QStringLiteral("^(.+) x (\\d+)(?: from .+)?$"));
    Moves m;
    for (const LedgerEntry& e : entries) {
        const bool credit = e.paymentMode == QStringLiteral("CREDIT");
        if (e.customerId) {
            // Only a sale on credit raises what the customer owes. A sale paid at once leaves the
            // balance alone, and a payment received lowers it.
            if (e.type == EntryType::sale && credit) m.balance[*e.customerId] += e.amount;
            if (e.type == EntryType::paymentReceived) m.balance[*e.customerId] -= e.amount;
            // A customer is named on a cash sale only by a paid invoice.
            if (e.type == EntryType::sale && !credit) {
                EXPECT_EQ(e.source, QStringLiteral("invoice"));
            }
        }
        if (e.supplierId) {
            // A purchase raises the debt to the supplier whatever its payment mode, and an expense
            // that names the supplier pays it down.
            if (e.type == EntryType::purchase) m.balance[*e.supplierId] += e.amount;
            if (e.type == EntryType::expense) m.balance[*e.supplierId] -= e.amount;
        }
        // This stands after the balance steps on purpose: a credit invoice still changes what the
        // customer owes, and is skipped only for stock.
        if (e.source == QStringLiteral("invoice") || !e.description) continue;  // invoices leave stock alone
        const auto match = goods.match(*e.description);
        // Entries whose description is not about goods, such as other expenses, have no quantity
        // to count.
        if (!match.hasMatch()) continue;
        const double qty = match.captured(2).toDouble();
        if (e.type == EntryType::sale) m.stock[match.captured(1)] -= qty;
        if (e.type == EntryType::purchase) m.stock[match.captured(1)] += qty;
    }
    return m;
}

class DemoShopBooksTest : public EnvTest {};

TEST_F(DemoShopBooksTest, BalancesStockAndFiguresFollowTheDayBook) {
    struct Case {
        const char* what;
        const char* now;
        DemoOptions options;
    };
    DemoOptions busy = small();
    // 2000 entries at 250 a day make eight days of trade shared among only 12 items and 6
    // customers.
    busy.entries = 2000;
    busy.entriesPerDay = 250;  // a crowded counter: items sell out and are restocked
    busy.customers = 6;
    busy.items = 12;
    const Case cases[] = {
        {"the demo shop in the afternoon", "2026-03-15T14:30:00.000", DemoOptions::demo()},
        {"the demo shop before opening time", "2026-03-16T07:10:00.000", DemoOptions::demo()},
        {"a month of a bigger shop late at night", "2026-03-15T23:59:00.000", DemoOptions::demo(1200)},
        {"a crowded counter with few items and customers", "2026-03-15T19:00:00.000", busy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs an environment of its own, both for its clock and because a database
        // that already holds a shop refuses another seed.
        TestEnv fresh(QString::fromLatin1(c.now));
        const Timestamp now = fresh.clock().now();
        const DemoResult r = DemoData::seed(fresh.db(), c.options);
        const Books b = readBooks(fresh.db(), r.businessId);
        ASSERT_EQ(b.entries.size(), c.options.entries);
        const Moves moved = movesOf(b.entries);

        // Balances: what they opened with, moved by the day book.
        for (const Customer& cu : b.customers)
            EXPECT_NEAR(cu.balance, r.openingBalances.value(cu.id) + moved.balance.value(cu.id), 0.005) << cu.name.toStdString();
        for (const Supplier& s : b.suppliers)
            EXPECT_NEAR(s.balance, r.openingBalances.value(s.id) + moved.balance.value(s.id), 0.005) << s.name.toStdString();
        // Stock: opening + restocked - sold, never below zero.
        int restocked = 0;
        for (const Item& i : b.items) {
            // Quantities in the descriptions are whole numbers, so the sum is exact and needs no
            // tolerance like the one used for money.
            EXPECT_DOUBLE_EQ(i.stock, r.openingStock.value(i.id) + moved.stock.value(i.name)) << i.name.toStdString();
            EXPECT_GE(i.stock, 0) << i.name.toStdString();
            // Counts items whose stock changed on balance, up or down; one that sold 5 and got 5
            // back is left out. The check after the loop only needs one, to show that the stock
            // comparison had movements to work on.
            if (moved.stock.value(i.name) != 0) ++restocked;
        }
        EXPECT_GT(restocked, 0);

        // Sales every day up to today, none at or after now.
        QHash<QDate, double> salesByDay;
        double sales = 0, expenses = 0, purchases = 0;
        for (const LedgerEntry& e : b.entries) {
            EXPECT_LT(e.createdAt, now);
            if (e.type == EntryType::sale) {
                salesByDay[e.createdAt.date()] += e.amount;
                sales += e.amount;
            }
            // Payments to suppliers settle purchases already counted.
            if (e.type == EntryType::expense && e.category != QStringLiteral("supplier_payment"))
                expenses += e.amount;
            if (e.type == EntryType::purchase) purchases += e.amount;
        }
        // Both ends are included, so even the shop seeded at 07:10 must have a sale today. A day
        // without sales is missing from the table, reads as 0 and fails.
        for (QDate d = r.firstDay; d <= now.date(); d = d.addDays(1))
            EXPECT_GT(salesByDay.value(d), 0) << d.toString(Qt::ISODate).toStdString();
        // The running figures are the sums of the rows, and show a profit.
        const DashboardStats stats = fresh.db().getStats(r.businessId);
        EXPECT_NEAR(stats.totalSales, sales, 0.01);
        EXPECT_NEAR(stats.profit, sales - expenses - purchases, 0.01);
        EXPECT_GT(stats.profit, 0);
        const SalesTrend trend = fresh.db().getSalesTrend(r.businessId, r.firstDay, now.date());
        // Position `d` in the trend is the day `d` days after the first, so days without an offset
        // or out of order would show up as wrong totals.
        for (int d = 0; d < trend.days.size(); ++d)
            EXPECT_NEAR(trend.days[d].total, salesByDay.value(r.firstDay.addDays(d)), 0.01) << d;
        double todayByHour = 0;
        // Hours after the current one must be empty: at 14:30 that means 15 to 23. At 23:59 the
        // loop starts at 24 and checks nothing.
        for (int h = now.toDateTime().time().hour() + 1; h < 24; ++h) EXPECT_EQ(trend.hours[h].count, 0) << h;
        for (const auto& h : trend.hours) todayByHour += h.total;
        // The hourly figures cover only the last day of the range asked for, so they add up to
        // today's sales and not to the whole period's.
        EXPECT_NEAR(todayByHour, salesByDay.value(now.date()), 0.01);
    }
}

// Compares the default demo shop with one of 4000 entries. The local `small` holds a result and
// hides the helper function of that name within this test.
TEST_F(DemoShopBooksTest, TheDemoShopHasKiranaVolumeAndGrowsWithItsEntries) {
    const DemoResult small = DemoData::seed(env.db(), DemoOptions::demo());
    TestEnv bigEnv;
    const DemoResult big = DemoData::seed(bigEnv.db(), DemoOptions::demo(4000));

    // Dozens of bills on a full day.
    const QList<LedgerEntry> entries = env.db().getRecentEntries(small.businessId, 100000);
    QHash<QDate, int> bills;
    for (const LedgerEntry& e : entries)
        if (e.type == EntryType::sale) ++bills[e.createdAt.date()];
    // Stops before today, which is still under way at the clock's time and may not have reached a
    // full day's bills.
    for (QDate d = small.firstDay; d < env.clock().now().date(); d = d.addDays(1))
        EXPECT_GE(bills.value(d), 20) << d.toString(Qt::ISODate).toStdString();

    // Ten times the entries: about ten times the history, sales and customers.
    EXPECT_EQ(small.firstDay.daysTo(env.clock().now().date()) + 1, 10);
    EXPECT_EQ(big.firstDay.daysTo(bigEnv.clock().now().date()) + 1, 100);
    const double ratio = bigEnv.db().getStats(big.businessId).totalSales / env.db().getStats(small.businessId).totalSales;
    // Amounts vary with the generated sales, so the ratio only has to lie in a wide band around
    // 10.
    EXPECT_GT(ratio, 6);
    EXPECT_LT(ratio, 14);
    EXPECT_EQ(small.customers, 25);
    EXPECT_EQ(big.customers, 250);
}

// Leaves out customers, suppliers or items in turn. The number of entries must stay at 200, and
// entries may not name a party that the shop does not have.
TEST(DemoDataBareTest, ShopsWithoutPartiesOrItemsStillGetTheirEntries) {
    struct Case {
        const char* what;
        int customers, suppliers, items;
        double invoiceRatio;
    };
    const Case cases[] = {
        {"nobody to sell to or buy from", 0, 0, 20, 0.1},
        {"no items and no invoices", 5, 2, 0, 0.0},
        {"nothing but entries", 0, 0, 0, 0.0},
    };
    for (const Case& c : cases) {
        TestEnv fresh;
        DemoOptions o = small();
        o.customers = c.customers;
        o.suppliers = c.suppliers;
        o.items = c.items;
        o.invoiceRatio = c.invoiceRatio;
        const DemoResult r = DemoData::seed(fresh.db(), o);
        EXPECT_EQ(fresh.db().getRecentEntries(r.businessId, 1000).size(), 200) << c.what;
        for (const LedgerEntry& e : fresh.db().getRecentEntries(r.businessId, 1000)) {
            if (c.customers == 0) {
                EXPECT_FALSE(e.customerId) << c.what;
            }
            if (c.suppliers == 0) {
                EXPECT_FALSE(e.supplierId) << c.what;
            }
        }
    }
}

TEST_F(DemoDataTest, RefusesBadOptionsAndAnExistingShopWithoutWriting) {
    struct Case {
        const char* what;
        std::function<void(DemoOptions&)> change;
    };
    // Each case spoils one option of a shop that is otherwise valid. NaN has a case of its own
    // because it compares false with both ends of a range. Zero items are refused here only
    // because invoices are wanted; with a ratio of 0 the same shop is accepted.
    const Case cases[] = {
        {"negative entries", [](DemoOptions& o) { o.entries = -1; }},
        {"negative customers", [](DemoOptions& o) { o.customers = -5; }},
        {"ratio above one", [](DemoOptions& o) { o.invoiceRatio = 1.5; }},
        {"ratio not a number", [](DemoOptions& o) { o.invoiceRatio = std::nan(""); }},
        {"no lines", [](DemoOptions& o) { o.linesPerInvoice = 0; }},
        {"empty owner", [](DemoOptions& o) { o.ownerId = QStringLiteral("  "); }},
        {"invoices without items", [](DemoOptions& o) { o.items = 0; }},
    };
    for (const Case& c : cases) {
        // Fresh options for every case, so that one bad value does not carry over and hide whether
        // the next is refused for its own sake.
        DemoOptions o = small();
        c.change(o);
        EXPECT_THROW(DemoData::seed(env.db(), o), DemoDataError) << c.what;
    }
    // Checked once after all the cases: they share a database, so anything a refused seed wrote
    // would still be there.
    EXPECT_EQ(env.db().countBusinesses(), 0);
    EXPECT_TRUE(env.db().getRecentEntries(QStringLiteral("biz_local_user"), 1).isEmpty());

    // A second seed, of the same shop or of another owner's, would mix two
    // sets of books (same seed and time: the same ids, replacing the rows).
    DemoData::seed(env.db(), small());
    // A snapshot of the first shop, compared after both refusals to show that they neither
    // replaced nor added a row.
    const Books before = readBooks(env.db(), QStringLiteral("biz_local_user"));
    DemoOptions other = small();
    other.ownerId = QStringLiteral("usr_2");
    EXPECT_THROW(DemoData::seed(env.db(), small()), DemoDataError);
    EXPECT_THROW(DemoData::seed(env.db(), other), DemoDataError);
    EXPECT_TRUE(before == readBooks(env.db(), QStringLiteral("biz_local_user")));
    EXPECT_TRUE(env.db().getCustomers(QStringLiteral("biz_usr_2")).isEmpty());
    EXPECT_EQ(env.db().countBusinesses(), 1);
}

TEST_F(DemoDataTest, LeftoversOfAFailedSeedBlockASecondSeed) {
    // A seed that died before writing the business row leaves its records.
    Customer c;
    c.id = QStringLiteral("cust_1");
    c.businessId = QStringLiteral("biz_local_user");
    c.name = QStringLiteral("Ramesh Patil");
    // There is a customer but no business row, so counting businesses is not enough to tell that
    // the database is in use.
    env.db().saveCustomer(c);
    EXPECT_THROW(DemoData::seed(env.db(), small()), DemoDataError);
    // Still exactly one customer: the refusal neither cleared the leftover nor added to it.
    EXPECT_EQ(env.db().getCustomers(QStringLiteral("biz_local_user")).size(), 1);
}

// A seed cut short midway (a failure, or the process killed) leaves no half
// shop behind, and the next seed works.
TEST_F(DemoDataTest, ASeedCutShortLeavesNothingAndTheNextSeedWorks) {
    DemoOptions failing = small();
    failing.progress = [](qint64 done, qint64) {
        // The full count is 234 and a batch holds 64, so the exception comes after more than one
        // batch's worth of records, when there is earlier work to undo.
        if (done > 100) throw std::runtime_error("stopped midway");
    };
    EXPECT_THROW(DemoData::seed(env.db(), failing), std::runtime_error);
    EXPECT_TRUE(readBooks(env.db(), QStringLiteral("biz_local_user")) == Books{});

    // The child gets a copy of any text still waiting in the output buffers, which could then be
    // printed twice.
    fflush(nullptr);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child opens its own connection, because an SQLite connection must not be used across
        // a fork.
        DbService child(env.dbPath());
        DemoOptions killed = small();
        killed.progress = [](qint64 done, qint64) {
            // SIGKILL cannot be caught, so no destructor, rollback or clean-up code runs in the
            // child. What is left of the seed has to be undone from the files alone.
            if (done > 100) raise(SIGKILL);
        };
        DemoData::seed(child, killed);
        // Reached only if the seed finishes without being killed. The child then exits normally,
        // which the parent's `WIFSIGNALED` check reports as a failure, and `_exit` keeps it from
        // running the rest of the tests.
        _exit(3);
    }
    int status = 0;
    // Waits for the child to be gone before reading, so the parent does not look at the database
    // while the seed is still running.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_TRUE(readBooks(env.db(), QStringLiteral("biz_local_user")) == Books{});

    // Uses the same database as both interrupted seeds, so anything they had left behind would
    // make this call throw.
    const DemoResult r = DemoData::seed(env.db(), small());
    EXPECT_EQ(env.db().getCustomers(r.businessId).size(), 10);
    EXPECT_EQ(env.db().countBusinesses(), 1);
}

}  // namespace
}  // namespace tijorix
