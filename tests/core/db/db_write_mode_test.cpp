#include "db_test_util.h"

#include "db/migrations.h"

#include <QFile>
#include <QFileInfo>
#include <functional>

namespace tijorix {
namespace {

using testing::DbTest;
using testing::RawDb;

// New records go in with a plain INSERT: a second record with a stored id is
// an error and the first stays as it was. Re-saves by id replace.
class DbWriteMode : public DbTest {
protected:
    struct Kind {
        const char* name;
        std::function<void(DbService&, const QString& name)> add;
        std::function<void(DbService&, const QString& name)> save;
        const char* nameQuery;  // the stored name (or description) of id "x_1"
    };
    std::vector<Kind> kinds() {
        const QString b = QStringLiteral("biz_1");
        auto inv = [b](const QString& name) {
            Invoice i;
            i.id = QStringLiteral("x_1");
            i.businessId = b;
            i.invoiceNo = QStringLiteral("25-26/0001");
            i.customerName = name;
            i.invoiceDate = testing::ts(QStringLiteral("2026-03-15T10:30:00.000"));
            return i;
        };
        auto led = [b](const QString& name) {
            LedgerEntry e = entry(QStringLiteral("x_1"), b, EntryType::sale, 10);
            e.description = name;
            return e;
        };
        return {
            {"customer", [=](DbService& d, const QString& n) { d.addCustomer(customer("x_1", b, n)); },
             [=](DbService& d, const QString& n) { d.saveCustomer(customer("x_1", b, n)); },
             "SELECT name FROM customers WHERE id = 'x_1'"},
            {"supplier", [=](DbService& d, const QString& n) { d.addSupplier(supplier("x_1", b, n)); },
             [=](DbService& d, const QString& n) { d.saveSupplier(supplier("x_1", b, n)); },
             "SELECT name FROM suppliers WHERE id = 'x_1'"},
            {"item", [=](DbService& d, const QString& n) { d.addItem(item("x_1", b, n)); },
             [=](DbService& d, const QString& n) { d.saveItem(item("x_1", b, n)); },
             "SELECT name FROM items WHERE id = 'x_1'"},
            {"entry", [=](DbService& d, const QString& n) { d.addEntry(led(n)); },
             [=](DbService& d, const QString& n) { d.saveEntry(led(n)); },
             "SELECT description FROM entries WHERE id = 'x_1'"},
            {"invoice", [=](DbService& d, const QString& n) { d.addInvoice(inv(n), {}); },
             [=](DbService& d, const QString& n) { d.saveInvoice(inv(n), {}); },
             "SELECT customer_name FROM invoices WHERE id = 'x_1'"},
        };
    }
};

TEST_F(DbWriteMode, ASecondNewRecordWithAStoredIdIsRefusedAndReSavesReplace) {
    for (const Kind& k : kinds()) {
        SCOPED_TRACE(k.name);
        k.add(db(), QStringLiteral("First"));
        EXPECT_THROW(k.add(db(), QStringLiteral("Second")), DbError);
        EXPECT_EQ(sqlOne(QString::fromLatin1(k.nameQuery)).toString(), QStringLiteral("First"));
        k.save(db(), QStringLiteral("Edited"));
        EXPECT_EQ(sqlOne(QString::fromLatin1(k.nameQuery)).toString(), QStringLiteral("Edited"));
    }
    // A refused insert leaves the running totals as they were: one sale of 10.
    EXPECT_DOUBLE_EQ(db().getStats(QStringLiteral("biz_1")).totalSales, 10);
}

// Before the first step a file takes, a copy of it is kept beside it, once.
TEST_F(DbWriteMode, AFileIsCopiedAsideOnceBeforeItIsMigrated) {
    db().saveBusiness(business("biz_1"));
    db().close();
    const int older = migrations::kLatestVersion - 1;
    { RawDb(env.dbPath()).exec(QStringLiteral("PRAGMA user_version = %1").arg(older)); }
    const QString copy = migrations::copyBeforeMigratingPath(env.dbPath(), migrations::kLatestVersion);
    ASSERT_FALSE(QFileInfo::exists(copy));

    db().open();
    ASSERT_TRUE(QFileInfo::exists(copy));
    {
        RawDb kept(copy);
        EXPECT_EQ(kept.value(QStringLiteral("PRAGMA user_version")).toInt(), older);
        EXPECT_EQ(kept.value(QStringLiteral("SELECT name FROM businesses")).toString(), QStringLiteral("Sharma Kirana"));
    }
    EXPECT_EQ(QFile::permissions(copy) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // A copy already kept is the file before any step: it is not overwritten.
    db().close();
    { RawDb(env.dbPath()).exec(QStringLiteral("PRAGMA user_version = %1").arg(older)); }
    { RawDb(copy).exec(QStringLiteral("UPDATE businesses SET name = 'Kept'")); }
    db().open();
    EXPECT_EQ(RawDb(copy).value(QStringLiteral("SELECT name FROM businesses")).toString(), QStringLiteral("Kept"));
}

TEST_F(DbWriteMode, ANewFileIsNotCopied) {
    db().open();
    EXPECT_FALSE(QFileInfo::exists(migrations::copyBeforeMigratingPath(env.dbPath(), migrations::kLatestVersion)));
}

}  // namespace
}  // namespace tijorix
