#include "db_test_util.h"
#include "auth/password_credential.h"

namespace tijorix {
namespace {

using testing::DbTest;
using testing::RawDb;

bool hasColumn(QSqlDatabase& con, const QString& table, const QString& column) {
    for (const auto& r : testing::sqlRows(con, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        if (r[1].toString() == column) return true;
    return false;
}

bool hasTable(QSqlDatabase& con, const QString& table) {
    return testing::sqlValue(con, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='%1'")
                                      .arg(table))
               .toInt() == 1;
}

// A file as an early version wrote it: no sector column, no local_users table.
void writeOldFile(const QString& path, int userVersion, bool allTables) {
    RawDb raw(path);
    raw.exec("CREATE TABLE businesses (id TEXT PRIMARY KEY, owner_id TEXT, name TEXT NOT NULL, gstin TEXT, "
             "address TEXT, state_code TEXT DEFAULT '27', phone TEXT, email TEXT, upi_id TEXT, "
             "is_synced INTEGER DEFAULT 0, updated_at TEXT)");
    raw.exec("INSERT INTO businesses (id, owner_id, name, upi_id) VALUES ('biz_old', 'usr_old', 'Purani Dukaan', "
             "'old@upi')");
    raw.exec("INSERT INTO businesses (id, owner_id, name) VALUES ('biz_two', 'usr_two', 'Doosri Dukaan')");
    if (allTables) {
        raw.exec("CREATE TABLE customers (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT NOT NULL, phone "
                 "TEXT, gstin TEXT, address TEXT, balance REAL DEFAULT 0.0, credit_limit REAL DEFAULT 0.0, is_synced "
                 "INTEGER DEFAULT 0, updated_at TEXT)");
        raw.exec("CREATE TABLE entries (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, type TEXT NOT NULL, amount "
                 "REAL NOT NULL, description TEXT, customer_id TEXT, supplier_id TEXT, source TEXT DEFAULT 'manual', "
                 "category TEXT DEFAULT 'general', payment_mode TEXT DEFAULT 'CASH', voucher_no TEXT, is_synced "
                 "INTEGER DEFAULT 0, created_at TEXT NOT NULL)");
        raw.exec("INSERT INTO customers (id, business_id, name, balance) VALUES ('cust_1', 'biz_old', 'Ramesh', 150)");
        raw.exec("INSERT INTO entries (id, business_id, type, amount, created_at) VALUES ('e_1', 'biz_old', 'sale', "
                 "240, '2025-06-01T09:00:00.000')");
    }
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    EXPECT_FALSE(hasColumn(raw.db(), "businesses", "sector"));
}

class DbMigration : public DbTest {
protected:
    testing::FastCredentials fast_;

    void expectMigrated() {
        QSqlDatabase& con = db().database();
        EXPECT_TRUE(hasColumn(con, "businesses", "sector"));
        EXPECT_TRUE(hasTable(con, "local_users"));
        for (const char* t : {"customers", "suppliers", "items", "entries", "invoices", "invoice_items", "settings"})
            EXPECT_TRUE(hasTable(con, t)) << t;
        EXPECT_EQ(testing::sqlValue(con, "PRAGMA user_version").toInt(), 2);

        EXPECT_EQ(db().countBusinesses(), 2);
        const auto old = db().getBusiness("biz_old");
        ASSERT_TRUE(old);
        EXPECT_EQ(old->sector, BusinessSector::retail);
        EXPECT_EQ(old->name, "Purani Dukaan");
        EXPECT_EQ(old->upiId, std::optional<QString>("old@upi"));
        EXPECT_EQ(db().getBusiness("biz_two")->sector, BusinessSector::retail);

        // Saved to at once, with a sector of its own.
        Business changed = *old;
        changed.sector = BusinessSector::pharmacy;
        changed.name = "Purani Dawa Dukaan";
        db().saveBusiness(changed);
        EXPECT_EQ(db().getBusiness("biz_old"), changed);

        // Local accounts work on the migrated file.
        LocalUser u{"usr_new", "naya@dukaan.in", credential::hash("pass1234"), "Naya", "Naya Store",
                    env.clock().now()};
        db().saveLocalUser(u);
        EXPECT_TRUE(db().getLocalUser("naya@dukaan.in"));
    }
};

TEST_F(DbMigration, VersionOneFileWithoutSectorAndLocalUsersOpensAndGainsBoth) {
    writeOldFile(env.dbPath(), 1, true);
    expectMigrated();
    // Rows of other tables are kept.
    const auto customers = db().getCustomers("biz_old");
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].balance, 150);
    ASSERT_EQ(db().getRecentEntries("biz_old").size(), 1);
}

TEST_F(DbMigration, VersionOneFileWithOnlyBusinessesGainsEveryMissingTable) {
    writeOldFile(env.dbPath(), 1, false);
    expectMigrated();
    EXPECT_TRUE(db().getItems("biz_old").isEmpty());
}

TEST_F(DbMigration, FileThatNeverSetAVersionIsMigratedToo) {
    writeOldFile(env.dbPath(), 0, true);
    expectMigrated();
}

TEST_F(DbMigration, MigratedFileReopensUnchanged) {
    writeOldFile(env.dbPath(), 1, true);
    expectMigrated();
    db().close();
    EXPECT_EQ(db().countBusinesses(), 2);
    EXPECT_EQ(db().getBusiness("biz_old")->sector, BusinessSector::pharmacy);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), 2);
}

TEST_F(DbMigration, SaveBusinessRepairsAMissingSectorColumnAndRetries) {
    // Once with the insert statement already prepared, once fresh.
    for (bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "prepared before" : "fresh");
        if (warm) db().saveBusiness(business("biz_warm"));
        db().database();
        sql("ALTER TABLE businesses DROP COLUMN sector");
        ASSERT_FALSE(hasColumn(db().database(), "businesses", "sector"));

        Business b = business("biz_1");
        b.sector = BusinessSector::restaurant;
        EXPECT_NO_THROW(db().saveBusiness(b));
        EXPECT_TRUE(hasColumn(db().database(), "businesses", "sector"));
        EXPECT_EQ(db().getBusiness("biz_1"), b);
        if (warm) {
            EXPECT_EQ(db().getBusiness("biz_warm")->sector, BusinessSector::retail);
        }
        db().wipeAll();
    }
}

TEST_F(DbMigration, SaveBusinessPassesOtherErrorsOn) {
    db().database();
    sql("CREATE TRIGGER no_names BEFORE INSERT ON businesses WHEN NEW.name = 'blocked' "
        "BEGIN SELECT RAISE(ABORT, 'blocked by test'); END");
    try {
        db().saveBusiness(business("biz_x", "blocked"));
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.sqliteMessage().contains("blocked by test")) << e.what();
    }
    EXPECT_EQ(db().countBusinesses(), 0);
}

TEST_F(DbMigration, EnsureSectorColumnIsIdempotent) {
    db().database();
    db()._ensureSectorColumn();
    db()._ensureSectorColumn();
    int sectors = 0;
    for (const auto& r : sql("PRAGMA table_info(businesses)"))
        if (r[1].toString() == "sector") ++sectors;
    EXPECT_EQ(sectors, 1);
}

}  // namespace
}  // namespace tijorix
