/*
 * Pins how SQLite reaches the rows behind the service's read calls, so that a changed query or
 * index that brings back a table scan fails here. The fixture fills three shops with rows, then
 * each test runs a service call while a trace hook on the same connection records its SQL. The
 * recorded SELECTs are run again under EXPLAIN QUERY PLAN and the plan text is searched for index
 * names, scans and sorts. The calls also check their results, which follow from the fixture's row
 * counts.
 */
#include "db_test_util.h"

#include <sqlite3.h>

#include <iostream>

namespace tijorix {
namespace {

using testing::DbTest;

// The statements the service really runs, with their bound values written
// in, are caught through SQLite's trace hook on the service's own
// connection and then explained.
class StatementRecorder {
public:
    explicit StatementRecorder(sqlite3* con) : handle_(con) {}
    // SQLite holds a raw pointer to this object while tracing, so the hook must be gone before the
    // object is.
    ~StatementRecorder() { stop(); }

    void start() {
        statements.clear();
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementRecorder::onTrace, this);
    }
    void stop() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }

    QStringList statements;

private:
    static int onTrace(unsigned type, void* self, void* stmt, void*) {
        auto* r = static_cast<StatementRecorder*>(self);
        if (type != SQLITE_TRACE_STMT) return 0;
        // The expanded text is null when memory runs out or the length limit is passed, and such a
        // statement is not recorded. Otherwise the caller owns it and must release it with
        // sqlite3_free.
        if (char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt))) {
            r->statements << QString::fromUtf8(sql);
            sqlite3_free(sql);
        }
        return 0;
    }

    sqlite3* handle_ = nullptr;
};

class DbQueryPlan : public DbTest {
protected:
    void SetUp() override {
        db().inTransaction([&] {
            for (const char* biz : {"biz_1", "biz_2", "biz_3"}) {
                for (int i = 1; i <= 300; ++i) {
                    const QString b = QString::fromLatin1(biz);
                    // Amounts run from 1 to 300 and days cycle through 01 to 28: i = 1 falls on
                    // March 2, i = 28 on March 1.
                    db().addEntry(entry(QStringLiteral("e_%1_%2").arg(b).arg(i), b, EntryType::sale, i,
                                        QStringLiteral("2026-03-%1T10:00:00.000").arg(1 + i % 28, 2, 10, QLatin1Char('0'))));
                    db().saveInvoice(invoice(QStringLiteral("inv_%1_%2").arg(b).arg(i), b,
                                             QStringLiteral("25-26/%1").arg(i, 4, 10, QLatin1Char('0'))),
                                     {line("A"), line("B")});
                    if (i <= 50) {
                        db().saveCustomer(customer(QStringLiteral("cust_%1_%2").arg(b).arg(i), b, QStringLiteral("C%1").arg(i)));
                        db().saveItem(item(QStringLiteral("item_%1_%2").arg(b).arg(i), b, QStringLiteral("I%1").arg(i)));
                    }
                }
            }
        });
    }

    // The plan lines of every SELECT that op runs.
    QStringList plansOf(const std::function<void()>& op) {
        StatementRecorder rec(con());
        rec.start();
        op();
        // Tracing ends before the EXPLAINs, or those run on this connection would be added to the
        // list the loop is walking.
        rec.stop();
        QStringList plans;
        for (const QString& s : rec.statements) {
            if (!s.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) continue;
            QStringList lines;
            // Column 3 of EXPLAIN QUERY PLAN is the readable detail.
            for (const auto& r : sql(QStringLiteral("EXPLAIN QUERY PLAN ") + s)) lines << r.value(3).toString();
            // Each plan line follows a newline and four spaces; expectIndexed relies on that
            // prefix to tell a SCAN step from the statement's own text.
            plans << s + QStringLiteral("\n    ") + lines.join(QStringLiteral("\n    "));
        }
        return plans;
    }

    // Every SELECT of op seeks an index (the named one, or any when null),
    // scans no whole table and sorts nothing on the side.
    void expectIndexed(const char* name, const std::function<void()>& op, const char* index) {
        SCOPED_TRACE(name);
        const QStringList plans = plansOf(op);
        // With no SELECT caught, the loop below would check nothing and the test would pass.
        ASSERT_FALSE(plans.isEmpty());
        for (const QString& p : plans) {
            std::cout << name << ": " << p.toStdString() << "\n";
            EXPECT_TRUE(p.contains(QLatin1String(index ? index : " USING "))) << p.toStdString();
            // This also rejects a walk through a whole index, which SQLite reports as SCAN too.
            EXPECT_FALSE(p.contains(QLatin1String("\n    SCAN "))) << p.toStdString();
            EXPECT_FALSE(p.contains(QLatin1String("TEMP B-TREE"))) << p.toStdString();
        }
    }
};

TEST_F(DbQueryPlan, NextInvoiceNoSeeksTheNumberIndex) {
    // Each shop holds numbers 0001 to 0300, so the next is 0301.
    expectIndexed("nextInvoiceNo", [&] { EXPECT_EQ(db().nextInvoiceNo("biz_1"), "25-26/0301"); },
                  "idx_invoices_sequence");
}

TEST_F(DbQueryPlan, RecentEntriesWalkTheDateIndex) {
    expectIndexed("getRecentEntries", [&] { EXPECT_EQ(db().getRecentEntries("biz_1", 20).size(), 20); },
                  "idx_entries_business_created");
}

TEST_F(DbQueryPlan, InvoicesWalkTheDateIndex) {
    expectIndexed("getInvoices", [&] { EXPECT_EQ(db().getInvoices("biz_1", 20).size(), 20); },
                  "idx_invoices_business_created");
}

TEST_F(DbQueryPlan, StatsReadOnlyTheBusinessRows) {
    // The sales are 1 + 2 + ... + 300 = 45150.
    expectIndexed("getStats", [&] { EXPECT_DOUBLE_EQ(db().getStats("biz_1").totalSales, 300 * 301 / 2); }, nullptr);
}

TEST_F(DbQueryPlan, SalesTrendSeeksTheDateRange) {
    // Grouping the few rows of the range by day needs a small sort; what
    // matters is that only one shop's hourly sums of the range are read.
    const QStringList plans = plansOf([&] {
        const SalesTrend t = db().getSalesTrend("biz_1", QDate(2026, 3, 1), QDate(2026, 3, 10));
        // March 2 gets the entries with i % 28 == 1, that is 1, 29, ... 281: eleven of them.
        EXPECT_EQ(t.day(QDate(2026, 3, 2)).count, 11);
    });
    ASSERT_FALSE(plans.isEmpty());
    ASSERT_EQ(plans.size(), 2);
    for (const QString& p : plans) {
        // Both bounds on hour must be part of the seek; with business_id alone, the shop's whole
        // history would be read.
        EXPECT_TRUE(p.contains(QLatin1String("SEARCH sales_by_hour USING INDEX sqlite_autoindex_sales_by_hour_1 "
                                             "(business_id=? AND hour>? AND hour<?)")))
            << p.toStdString();
        EXPECT_FALSE(p.contains(QLatin1String("\n    SCAN "))) << p.toStdString();
    }
}

TEST_F(DbQueryPlan, OtherListsUseTheirIndexes) {
    expectIndexed("getInvoiceItems", [&] { EXPECT_EQ(db().getInvoiceItems("inv_biz_1_7").size(), 2); },
                  "idx_invoice_items_invoice");
    expectIndexed("getCustomers", [&] { EXPECT_EQ(db().getCustomers("biz_2").size(), 50); },
                  "idx_customers_business_name");
    expectIndexed("getItems", [&] { EXPECT_EQ(db().getItems("biz_2").size(), 50); }, "idx_items_business_name");
}

}  // namespace
}  // namespace tijorix
