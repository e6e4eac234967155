/*
 * Opens database files in the state of earlier schema versions and checks that the service brings
 * them up to DbService::kSchemaVersion without losing rows. Such files come about in two ways:
 * writeOldFile creates the tables by hand, while other tests let the service write a current file,
 * close it, drop what later versions added and set user_version back. In both cases the next call
 * on db() opens the file and runs the missing steps. The remaining tests cover a file of a newer
 * version, which must be refused untouched, and the repair of a lost sector column inside
 * saveBusiness.
 */
#include "db_test_util.h"
#include "auth/password_credential.h"

#include <QFile>
#include <QFileInfo>

namespace tijorix {
namespace {

using testing::DbTest;
using testing::RawDb;

bool hasColumn(sqlite3* con, const QString& table, const QString& column) {
    for (const auto& r : testing::sqlRows(con, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        if (r[1].toString() == column) return true;
    return false;
}

bool hasTable(sqlite3* con, const QString& table) {
    return testing::sqlValue(con, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='%1'")
                                      .arg(table))
               .toInt() == 1;
}

// A file as an early version wrote it: no sector column, no local_users table.
void writeOldFile(const QString& path, int userVersion, bool allTables) {
    // A local connection of its own: it is gone when the function returns, before the service
    // opens the same path.
    RawDb raw(path);
    raw.exec("CREATE TABLE businesses (id TEXT PRIMARY KEY, owner_id TEXT, name TEXT NOT NULL, gstin TEXT, "
             "address TEXT, state_code TEXT DEFAULT '27', phone TEXT, email TEXT, upi_id TEXT, "
             "is_synced INTEGER DEFAULT 0, updated_at TEXT)");
    raw.exec("INSERT INTO businesses (id, owner_id, name, upi_id) VALUES ('biz_old', 'usr_old', 'Purani Dukaan', "
             "'old@upi')");
    // A second row without a upi_id, so that the migration is checked on more than one business;
    // expectMigrated counts on exactly these two.
    raw.exec("INSERT INTO businesses (id, owner_id, name) VALUES ('biz_two', 'usr_two', 'Doosri Dukaan')");
    if (allTables) {
        raw.exec("CREATE TABLE customers (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT NOT NULL, phone "
                 "TEXT, gstin TEXT, address TEXT, balance REAL DEFAULT 0.0, credit_limit REAL DEFAULT 0.0, is_synced "
                 "INTEGER DEFAULT 0, updated_at TEXT)");
        raw.exec("CREATE TABLE entries (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, type TEXT NOT NULL, amount "
                 "REAL NOT NULL, description TEXT, customer_id TEXT, supplier_id TEXT, source TEXT DEFAULT 'manual', "
                 "category TEXT DEFAULT 'general', payment_mode TEXT DEFAULT 'CASH', voucher_no TEXT, is_synced "
                 "INTEGER DEFAULT 0, created_at TEXT NOT NULL)");
        // The balance of 150 and the sale of 240 below are the numbers that the tests look for
        // after the migration.
        raw.exec("INSERT INTO customers (id, business_id, name, balance) VALUES ('cust_1', 'biz_old', 'Ramesh', 150)");
        raw.exec("INSERT INTO entries (id, business_id, type, amount, created_at) VALUES ('e_1', 'biz_old', 'sale', "
                 "240, '2025-06-01T09:00:00.000')");
    }
    raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(userVersion));
    // Confirms the starting point: if the column were there already, the checks after the
    // migration would prove nothing.
    EXPECT_FALSE(hasColumn(raw.db(), "businesses", "sector"));
}

class DbMigration : public DbTest {
protected:
    testing::FastCredentials fast_;

    // Expects a file from writeOldFile that the service has not opened yet. It also changes the
    // file: biz_old ends up renamed and in the pharmacy sector, and an account usr_new is added.
    // MigratedFileReopensUnchanged relies on the new sector.
    void expectMigrated() {
        // The local variable hides the member function of the same name already in its own
        // initializer, so this-> is needed. The upgrade must be done by the time the first query
        // runs on this connection.
        sqlite3* con = this->con();
        EXPECT_TRUE(hasColumn(con, "businesses", "sector"));
        EXPECT_TRUE(hasTable(con, "local_users"));
        for (const char* t : {"customers", "suppliers", "items", "entries", "invoices", "invoice_items", "settings"})
            EXPECT_TRUE(hasTable(con, t)) << t;
        EXPECT_EQ(testing::sqlValue(con, "PRAGMA user_version").toInt(), DbService::kSchemaVersion);
        // The derived tables of the later steps are there too.
        for (const char* t : {"business_totals", "sales_by_hour", "list_versions"})
            EXPECT_TRUE(hasTable(con, t)) << t;

        EXPECT_EQ(db().countBusinesses(), 2);
        const auto old = db().getBusiness("biz_old");
        ASSERT_TRUE(old);
        // The row was written before the column existed, so its sector can only come from the
        // migration, which gives retail.
        EXPECT_EQ(old->sector, BusinessSector::retail);
        EXPECT_EQ(old->name, "Purani Dukaan");
        EXPECT_EQ(old->upiId, std::optional<QString>("old@upi"));
        EXPECT_EQ(db().getBusiness("biz_two")->sector, BusinessSector::retail);

        // Saved to at once, with a sector of its own.
        Business changed = *old;
        changed.sector = BusinessSector::pharmacy;
        changed.name = "Purani Dawa Dukaan";
        db().saveBusiness(changed);
        // Compares the whole record, so fields that were not changed, such as the UPI id, must
        // survive the save as well.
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
    // An empty list rather than an error: the items table was missing from the file and has just
    // been created.
    EXPECT_TRUE(db().getItems("biz_old").isEmpty());
}

TEST_F(DbMigration, FileThatNeverSetAVersionIsMigratedToo) {
    // Version 0 is what an empty new file reports too, so it must not lead to the existing tables
    // and rows being overlooked.
    writeOldFile(env.dbPath(), 0, true);
    expectMigrated();
}

TEST_F(DbMigration, MigratedFileReopensUnchanged) {
    writeOldFile(env.dbPath(), 1, true);
    expectMigrated();
    db().close();
    EXPECT_EQ(db().countBusinesses(), 2);
    // Still pharmacy, as saved before closing. If opening again repeated the step that fills in
    // the sector, retail could come back here.
    EXPECT_EQ(db().getBusiness("biz_old")->sector, BusinessSector::pharmacy);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
}

TEST_F(DbMigration, VersionOneFileGetsRunningTotalsFromItsRows) {
    writeOldFile(env.dbPath(), 1, true);
    // The sale of 240 was in the file before running totals existed, so the migration has to count
    // it. The entry of 10 added next must come on top of that, giving 250.
    EXPECT_EQ(db().getStats("biz_old").totalSales, 240);
    db().addEntry(entry("e_2", "biz_old", EntryType::sale, 10));
    EXPECT_EQ(db().getStats("biz_old").totalSales, 250);
}

// A file as the build of version 2 left it: the nine record tables and
// their rows, nothing derived.
void writeVersionTwoFile(DbService& db, const QString& path) {
    Business b;
    b.id = "biz_1";
    db.saveBusiness(b);
    Customer c;
    c.id = "cust_1";
    c.businessId = "biz_1";
    c.name = "Ramesh";
    db.saveCustomer(c);
    LedgerEntry e;
    e.id = "e_1";
    e.businessId = "biz_1";
    // The type is left at its default, which counts as a sale: the test below expects this amount
    // as totalSales.
    e.amount = 500;
    e.createdAt = testing::ts("2026-03-15T10:30:00.000");
    db.addEntry(e);
    // Closed before the raw connection starts to change the schema of the same file.
    db.close();
    RawDb raw(path);
    // Names beginning with sqlite_ are left out because they belong to SQLite itself, such as the
    // indexes behind primary keys, which cannot be dropped.
    for (const auto& r : raw.rows("SELECT type, name FROM sqlite_master WHERE type IN ('trigger', 'index') "
                                  "AND name NOT LIKE 'sqlite_%'"))
        raw.exec(QStringLiteral("DROP %1 %2").arg(r[0].toString().toUpper(), r[1].toString()));
    for (const char* t2 : {"business_totals", "sales_by_hour", "list_versions"})
        raw.exec(QStringLiteral("DROP TABLE %1").arg(QLatin1String(t2)));
    // Columns are not removed above, so the later steps run on tables that already have, for
    // example, the barcode of an item.
    raw.exec("PRAGMA user_version = 2");
}

TEST_F(DbMigration, VersionTwoFileTakesEveryLaterStep) {
    writeVersionTwoFile(db(), env.dbPath());
    EXPECT_EQ(db().getStats("biz_1").totalSales, 500);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    // Seven of step 3, less the number index that step 5 replaces by two, the
    // two of the sector counters' lists (step 12), the seven orders of
    // change and the deletions' index of the cloud backup (step 14), and the
    // nine orders of change of the sector counters' records (step 15).
    EXPECT_EQ(sqlOne("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'").toInt(), 27);
    // Counted from the first write after the step.
    const auto before = db().listVersions();
    EXPECT_GE(before.customers, 1);
    db().adjustCustomerBalance("cust_1", 5);
    EXPECT_EQ(db().listVersions().customers, before.customers + 1);
    EXPECT_EQ(db().listVersions().items, before.items);
    EXPECT_EQ(db().getCustomers("biz_1").first().name, "Ramesh");
    // Step four counts the entries and invoices as well.
    EXPECT_GE(before.entries, 1);
    EXPECT_GE(before.invoices, 1);
    // The lambda is called on the spot, which builds the entry within the argument.
    db().addEntry([] {
        LedgerEntry e;
        e.id = QStringLiteral("e_step4");
        e.businessId = QStringLiteral("biz_1");
        e.type = EntryType::sale;
        e.amount = 1;
        e.createdAt = Timestamp::parse(QStringLiteral("2026-03-15T10:00:00.000")).value();
        return e;
    }());
    EXPECT_EQ(db().listVersions().entries, before.entries + 1);
    EXPECT_EQ(db().listVersions().invoices, before.invoices);
}

// A file of version 5 (items without a barcode) opens, keeps its items and
// gains the column; a code saved afterwards reads back.
TEST_F(DbMigration, VersionFiveFileGainsItemBarcodes) {
    // The quotes and the comma in the name check that the text comes through the migration
    // unaltered.
    Item i = item("item_1", "biz_1", QStringLiteral("Parle-G \"Gold\", 100g"));
    i.stock = 12.5;
    db().saveItem(i);
    db().close();
    {
        RawDb raw(env.dbPath());
        // Takes the file back to version 5 by removing the column and then lowering the version;
        // with the version left as it was, the service would have no step to run.
        raw.exec("ALTER TABLE items DROP COLUMN barcode");
        raw.exec("PRAGMA user_version = 5");
    }
    const auto old = db().getItem("item_1");
    ASSERT_TRUE(old);
    // i has no barcode yet, so equality also means that the new column reads as absent and not as
    // an empty text.
    EXPECT_EQ(*old, i);
    EXPECT_FALSE(old->barcode);
    EXPECT_TRUE(hasColumn(con(), "items", "barcode"));
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    i.barcode = QStringLiteral("8901063093089");
    db().saveItem(i);
    EXPECT_EQ(db().getItem("item_1"), i);
}

// A file of version 8 (a shop profile without city, PIN code or FSSAI
// number) opens with its profile as it was, and the new fields then save.
TEST_F(DbMigration, VersionEightFileGainsTheShopsPlaceAndLicence) {
    Business b;
    b.id = QStringLiteral("biz_1");
    b.name = QStringLiteral("Sharma Kirana");
    b.address = QStringLiteral("Shop 4, MG Road");
    db().saveBusiness(b);
    db().close();
    {
        RawDb raw(env.dbPath());
        for (const char* column : {"city", "pin_code", "fssai_no"})
            raw.exec(QStringLiteral("ALTER TABLE businesses DROP COLUMN %1").arg(QLatin1String(column)));
        raw.exec("PRAGMA user_version = 8");
    }
    const auto old = db().getBusiness(QStringLiteral("biz_1"));
    ASSERT_TRUE(old);
    // b leaves city, PIN code and licence number unset, so this holds only if the added columns
    // read back as unset too.
    EXPECT_EQ(*old, b);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    b.city = QStringLiteral("Nashik");
    b.pinCode = QStringLiteral("422001");
    b.fssaiNo = QStringLiteral("11521999000123");
    db().saveBusiness(b);
    EXPECT_EQ(db().getBusiness(QStringLiteral("biz_1")), b);
}

TEST_F(DbMigration, FileOfANewerVersionIsRefusedAndLeftAsItIs) {
    {
        RawDb raw(env.dbPath());
        raw.exec("CREATE TABLE businesses (id TEXT PRIMARY KEY, name TEXT NOT NULL)");
        raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(DbService::kSchemaVersion + 1));
    }
    QFile f(env.dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The full contents are kept for a comparison byte by byte after the refusals.
    const QByteArray before = f.readAll();
    f.close();
    // Tried twice because a failed open must not leave the service half open: the second call has
    // to be refused in the same way instead of working on the file.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // Any query will do here, since the service opens its file on first use.
            db().countBusinesses();
            ADD_FAILURE() << "opened a file of a newer version";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.sqliteMessage().contains("made by a newer version")) << e.what();
            EXPECT_EQ(e.filePath(), env.dbPath());
        }
        EXPECT_FALSE(db().isOpen());
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    // A -wal file next to the database would show that write-ahead logging had been started on it.
    EXPECT_FALSE(QFileInfo::exists(env.dbPath() + "-wal"));
}

TEST_F(DbMigration, SaveBusinessRepairsAMissingSectorColumnAndRetries) {
    // Once with the insert statement already prepared, once fresh.
    for (bool warm : {true, false}) {
        SCOPED_TRACE(warm ? "prepared before" : "fresh");
        // This save leaves a prepared insert that still names the sector column, so the repair
        // must also work when the statement is older than the change to the table.
        if (warm) db().saveBusiness(business("biz_warm"));
        db().open();
        sql("ALTER TABLE businesses DROP COLUMN sector");
        ASSERT_FALSE(hasColumn(con(), "businesses", "sector"));

        Business b = business("biz_1");
        b.sector = BusinessSector::restaurant;
        EXPECT_NO_THROW(db().saveBusiness(b));
        EXPECT_TRUE(hasColumn(con(), "businesses", "sector"));
        EXPECT_EQ(db().getBusiness("biz_1"), b);
        if (warm) {
            // The old value went with the dropped column, so the repaired column gives this row
            // the default.
            EXPECT_EQ(db().getBusiness("biz_warm")->sector, BusinessSector::retail);
        }
        // Removes the file and closes the service, so the second round begins without rows and
        // without a prepared statement.
        db().wipeAll();
    }
}

TEST_F(DbMigration, SaveBusinessPassesOtherErrorsOn) {
    db().open();
    sql("CREATE TRIGGER no_names BEFORE INSERT ON businesses WHEN NEW.name = 'blocked' "
        "BEGIN SELECT RAISE(ABORT, 'blocked by test'); END");
    try {
        db().saveBusiness(business("biz_x", "blocked"));
        ADD_FAILURE() << "saved";
    } catch (const DbError& e) {
        // The repair is meant for the missing column alone. Any other failure has to reach the
        // caller with SQLite's own message, and the count below shows that no row was left behind.
        EXPECT_TRUE(e.sqliteMessage().contains("blocked by test")) << e.what();
    }
    EXPECT_EQ(db().countBusinesses(), 0);
}

TEST_F(DbMigration, EnsureSectorColumnIsIdempotent) {
    db().open();
    // Opening has already provided the column, so both calls find it in place. SQLite rejects
    // adding a column that exists, so the method must cope with that case.
    db()._ensureSectorColumn();
    db()._ensureSectorColumn();
    int sectors = 0;
    for (const auto& r : sql("PRAGMA table_info(businesses)"))
        if (r[1].toString() == "sector") ++sectors;
    EXPECT_EQ(sectors, 1);
}

}  // namespace
}  // namespace tijorix
