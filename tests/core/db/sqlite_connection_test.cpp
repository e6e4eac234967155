#include "db_test_util.h"

#include "db/stored_time.h"
#include "support/raw_sql.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <ctime>
#include <vector>

namespace tijorix {
namespace {

using testing::DbTest;

class SqliteConnectionTest : public DbTest {
protected:
    SqliteConnection& conn() { return db().connection(); }
    qint64 count(const char* table) {
        return conn().scalar(QStringLiteral("test"), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)));
    }
};

TEST_F(SqliteConnectionTest, NestedTransactionsKeepOrUndoTheirOwnPart) {
    struct Boom {};
    db().inTransaction([&] {
        db().saveCustomer(customer("c_outer", "biz_1", "Outer"));
        // A failing inner part is undone alone ...
        EXPECT_THROW(db().inTransaction([&] {
            db().saveCustomer(customer("c_inner", "biz_1", "Inner"));
            throw Boom{};
        }),
                     Boom);
        // ... and a succeeding one joins the outer.
        db().inTransaction([&] { db().saveItem(item("i_1", "biz_1", "Atta")); });
        EXPECT_EQ(conn().transactionDepth(), 1);
    });
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(count("customers"), 1);
    EXPECT_EQ(count("items"), 1);

    // A failing outer transaction takes its inner parts with it.
    EXPECT_THROW(db().inTransaction([&] {
        db().inTransaction([&] { db().saveItem(item("i_2", "biz_1", "Dal")); });
        throw Boom{};
    }),
                 Boom);
    EXPECT_EQ(count("items"), 1);
    // The connection is usable afterwards, outside any transaction.
    db().saveItem(item("i_3", "biz_1", "Chawal"));
    EXPECT_EQ(testing::querySingle(env.dbPath(), "SELECT COUNT(*) FROM items").toInt(), 2);
}

TEST_F(SqliteConnectionTest, TheSameStatementCanRunInsideItsOwnRows) {
    for (int i = 0; i < 3; ++i) db().saveCustomer(customer(QStringLiteral("c_%1").arg(i), "biz_1", QStringLiteral("C%1").arg(i)));
    const char* sql = "SELECT id FROM customers WHERE business_id = ? ORDER BY id";
    int pairs = 0;
    Query outer = conn().query(QStringLiteral("outer"), sql);
    outer.bind(1, QStringLiteral("biz_1"));
    while (outer.next()) {
        Query inner = conn().query(QStringLiteral("inner"), sql);
        inner.bind(1, QStringLiteral("biz_1"));
        while (inner.next()) ++pairs;
    }
    EXPECT_EQ(pairs, 9);
}

TEST_F(SqliteConnectionTest, ErrorsNameTheOperationTheFileAndSqlitesMessage) {
    try {
        conn().query(QStringLiteral("badQuery"), "SELECT nope FROM customers").run();
        ADD_FAILURE() << "prepared a bad statement";
    } catch (const DbError& e) {
        EXPECT_EQ(e.operation(), "badQuery");
        EXPECT_EQ(e.filePath(), env.dbPath());
        EXPECT_TRUE(e.sqliteMessage().contains("no such column: nope")) << e.what();
        EXPECT_EQ(e.message(), QStringLiteral("badQuery failed on %1: %2").arg(env.dbPath(), e.sqliteMessage()));
    }
}

TEST_F(SqliteConnectionTest, NumbersStoredAsTextReadAsNumbersAndOtherTextFailsNamingTheColumn) {
    db().saveCustomer(customer("c_1", "biz_1", "Ramesh"));
    testing::execSql(env.dbPath(), "UPDATE customers SET balance = ' 12.5 '");
    EXPECT_EQ(db().getCustomers("biz_1").first().balance, 12.5);
    testing::execSql(env.dbPath(), "UPDATE customers SET balance = '12 rupees'");
    try {
        db().getCustomers("biz_1");
        ADD_FAILURE() << "read a balance that is not a number";
    } catch (const RowConversionError& e) {
        EXPECT_EQ(e.column(), "balance");
    }
}

// Work off the GUI thread opens a service of its own on the same file; WAL
// lets it read while this thread's connection stays open.
TEST_F(SqliteConnectionTest, AServiceOnAWorkerThreadSharesTheFile) {
    db().saveCustomer(customer("c_1", "biz_1", "Ramesh", 40));
    const QString path = env.dbPath();
    const auto seen = QtConcurrent::run([path] {
                          DbService worker(path);
                          const auto list = worker.getCustomers("biz_1");
                          worker.adjustCustomerBalance("c_1", 2);
                          return list.size() == 1 ? list.first().balance : -1.0;
                      }).result();
    EXPECT_EQ(seen, 40);
    EXPECT_EQ(db().getCustomers("biz_1").first().balance, 42);
}

// The stored-time reader gives exactly what Timestamp::parse gives.
TEST(StoredTimeReader, MatchesTimestampParse) {
    const char* stamps[] = {
        "2026-03-15T10:30:00.000", "2026-03-15T10:59:59.999", "2026-03-15T10:00:00.001123",
        "2024-02-29T23:59:59.500", "1999-12-31T00:00:00.000", "2026-03-15T10:30:00.000Z",
        "2026-03-15 10:30:00",     "2026-03-15",              "2026-02-30T10:00:00.000",
        "2026-03-15T24:00:00.000", "2026-03-15T10:30:00.00x", "not a time",
        "2026-10-25T01:30:00.000", "2026-03-29T02:30:00.000",  // zone changes in Europe
        "2018-11-04",              "2026-3-15",               "2026-13-01", "20260315xx",  // days alone
    };
    StoredTimeReader reader;
    for (int pass = 0; pass < 2; ++pass)  // the second pass reads from the remembered hours
        for (const char* s : stamps) {
            SCOPED_TRACE(s);
            EXPECT_EQ(reader.read(s), Timestamp::parse(QString::fromLatin1(s)));
        }
}

#ifndef Q_OS_WIN
// In zones that change their offset the reader still agrees with
// Timestamp::parse on every hour of the days of a change (a gap at midnight,
// a repeated hour, a half-hour step) and on the days around them, whatever
// order the days come in and however many it has seen before.
TEST(StoredTimeReader, MatchesTimestampParseAcrossZoneChanges) {
    const struct {
        const char* zone;
        std::vector<const char*> days;
    } cases[] = {
        {"Europe/Berlin", {"2026-03-29", "2026-10-25", "2026-03-28", "2026-10-26"}},
        {"America/Sao_Paulo", {"2018-11-04", "2019-02-16", "2019-02-17", "2018-11-03"}},
        {"Australia/Lord_Howe", {"2026-04-05", "2026-10-04", "2026-04-04"}},
        {"Asia/Kolkata", {"2026-03-15", "1945-10-15"}},
    };
    for (const auto& c : cases)
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(c.zone)))
            GTEST_SKIP() << "no zone data for " << c.zone;
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        qputenv("TZ", c.zone);
        tzset();
        StoredTimeReader reader;
        for (int pass = 0; pass < 2; ++pass)
            for (const char* day : c.days) {
                const QString d = QLatin1String(day);
                QStringList stamps{d};
                for (int h = 0; h < 24; ++h)
                    for (const char* rest : {":00:00.000", ":29:59.999", ":30:00.000", ":59:59.999123"})
                        stamps << d + QStringLiteral("T%1").arg(h, 2, 10, QLatin1Char('0')) + QLatin1String(rest);
                for (const QString& s : stamps) {
                    SCOPED_TRACE(s.toStdString());
                    const QByteArray utf8 = s.toUtf8();
                    EXPECT_EQ(reader.read(std::string_view(utf8.constData(), size_t(utf8.size()))), Timestamp::parse(s));
                }
            }
    }
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    tzset();
}
#endif

}  // namespace
}  // namespace tijorix
