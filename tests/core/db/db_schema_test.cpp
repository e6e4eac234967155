#include "db_test_util.h"

#include <QFileInfo>

namespace tijorix {
namespace {

using testing::DbTest;

struct Column {
    const char* name;
    const char* type;
    bool notNull;
    const char* dflt;  // as SQLite reports it, nullptr for none
    bool pk;
};

// The order of the columns is part of the expectation, since they are compared by position.
struct Table {
    const char* name;
    std::vector<Column> columns;
};

// Built on the first call and then shared by the tests as one constant. A column added by a
// migration stands where it stands in the file, which is why several tables end with change_seq
// instead of grouping it with related columns.
const std::vector<Table>& expectedTables() {
    static const std::vector<Table> tables = {
        {"local_users",
         {{"id", "TEXT", false, nullptr, true},
          {"email", "TEXT", false, nullptr, false},
          {"password", "TEXT", true, nullptr, false},
          {"name", "TEXT", false, nullptr, false},
          {"shop_name", "TEXT", false, nullptr, false},
          {"created_at", "TEXT", false, nullptr, false},
          {"role", "TEXT", true, "'owner'", false},
          {"business_id", "TEXT", false, nullptr, false}}},
        {"businesses",
         {{"id", "TEXT", false, nullptr, true},
          {"owner_id", "TEXT", false, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"gstin", "TEXT", false, nullptr, false},
          {"address", "TEXT", false, nullptr, false},
          {"state_code", "TEXT", false, "'27'", false},
          {"phone", "TEXT", false, nullptr, false},
          {"email", "TEXT", false, nullptr, false},
          {"upi_id", "TEXT", false, nullptr, false},
          {"sector", "TEXT", false, "'retail'", false},
          {"is_synced", "INTEGER", false, "0", false},
          {"updated_at", "TEXT", false, nullptr, false},
          {"city", "TEXT", false, nullptr, false},
          {"pin_code", "TEXT", false, nullptr, false},
          {"fssai_no", "TEXT", false, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"customers",
         {{"id", "TEXT", false, nullptr, true},
          {"business_id", "TEXT", true, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"phone", "TEXT", false, nullptr, false},
          {"gstin", "TEXT", false, nullptr, false},
          {"address", "TEXT", false, nullptr, false},
          {"balance", "REAL", false, "0.0", false},
          {"credit_limit", "REAL", false, "0.0", false},
          {"is_synced", "INTEGER", false, "0", false},
          {"updated_at", "TEXT", false, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"suppliers",
         {{"id", "TEXT", false, nullptr, true},
          {"business_id", "TEXT", true, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"phone", "TEXT", false, nullptr, false},
          {"gstin", "TEXT", false, nullptr, false},
          {"address", "TEXT", false, nullptr, false},
          {"balance", "REAL", false, "0.0", false},
          {"is_synced", "INTEGER", false, "0", false},
          {"updated_at", "TEXT", false, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"items",
         {{"id", "TEXT", false, nullptr, true},
          {"business_id", "TEXT", true, nullptr, false},
          {"name", "TEXT", true, nullptr, false},
          {"hsn", "TEXT", false, nullptr, false},
          {"rate", "REAL", false, "0.0", false},
          {"purchase_rate", "REAL", false, "0.0", false},
          {"gst_rate", "REAL", false, "18.0", false},
          {"stock", "REAL", false, "0.0", false},
          {"unit", "TEXT", false, "'pc'", false},
          {"reorder_threshold", "REAL", false, "0.0", false},
          {"is_synced", "INTEGER", false, "0", false},
          {"updated_at", "TEXT", false, nullptr, false},
          // The code a barcode scanner types, kept by the app.
          {"barcode", "TEXT", false, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"entries",
         {{"id", "TEXT", false, nullptr, true},
          {"business_id", "TEXT", true, nullptr, false},
          {"type", "TEXT", true, nullptr, false},
          {"amount", "REAL", true, nullptr, false},
          {"description", "TEXT", false, nullptr, false},
          {"customer_id", "TEXT", false, nullptr, false},
          {"supplier_id", "TEXT", false, nullptr, false},
          {"source", "TEXT", false, "'manual'", false},
          {"category", "TEXT", false, "'general'", false},
          {"payment_mode", "TEXT", false, "'CASH'", false},
          {"voucher_no", "TEXT", false, nullptr, false},
          {"is_synced", "INTEGER", false, "0", false},
          {"created_at", "TEXT", true, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"invoices",
         {{"id", "TEXT", false, nullptr, true},
          {"business_id", "TEXT", true, nullptr, false},
          {"invoice_no", "TEXT", true, nullptr, false},
          {"customer_id", "TEXT", false, nullptr, false},
          {"customer_name", "TEXT", true, nullptr, false},
          {"customer_gstin", "TEXT", false, nullptr, false},
          {"customer_phone", "TEXT", false, nullptr, false},
          {"invoice_date", "TEXT", true, nullptr, false},
          {"due_date", "TEXT", false, nullptr, false},
          {"subtotal", "REAL", true, nullptr, false},
          {"cgst", "REAL", false, "0.0", false},
          {"sgst", "REAL", false, "0.0", false},
          {"igst", "REAL", false, "0.0", false},
          {"total", "REAL", true, nullptr, false},
          {"status", "TEXT", false, "'PAID'", false},
          {"invoice_type", "TEXT", false, "'TAX_INVOICE'", false},
          {"notes", "TEXT", false, nullptr, false},
          {"is_synced", "INTEGER", false, "0", false},
          {"created_at", "TEXT", true, nullptr, false},
          // The number's financial year and sequence, kept by the app.
          {"number_year", "INTEGER", false, nullptr, false},
          {"number_seq", "INTEGER", false, nullptr, false},
          // The place of supply chosen on the bill.
          {"place_of_supply", "TEXT", false, nullptr, false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"invoice_items",
         {{"id", "TEXT", false, nullptr, true},
          {"invoice_id", "TEXT", true, nullptr, false},
          {"business_id", "TEXT", true, nullptr, false},
          {"item_name", "TEXT", true, nullptr, false},
          {"hsn", "TEXT", false, nullptr, false},
          {"qty", "REAL", true, nullptr, false},
          {"unit", "TEXT", false, "'pc'", false},
          {"rate", "REAL", true, nullptr, false},
          {"gst_rate", "REAL", false, "18.0", false},
          {"amount", "REAL", true, nullptr, false},
          {"cgst", "REAL", false, "0.0", false},
          {"sgst", "REAL", false, "0.0", false},
          {"igst", "REAL", false, "0.0", false},
          // The order of the last change, for the cloud backup.
          {"change_seq", "INTEGER", true, "0", false}}},
        {"settings", {{"key", "TEXT", false, nullptr, true}, {"value", "TEXT", false, nullptr, false}}},
    };
    return tables;
}

// Checks one table against PRAGMA table_info (cid, name, type, notnull, dflt_value, pk).
void expectColumns(sqlite3* con, const Table& t) {
    // The traces add the table and the column to a failure message; without them a failed
    // comparison in the loop would not say which one it belongs to.
    SCOPED_TRACE(t.name);
    const auto info = testing::sqlRows(con, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(t.name)));
    // Must be an ASSERT: the loop indexes info by the expected columns, so with fewer rows it
    // would read past the end. It leaves this function only, and the caller goes on with the next
    // table.
    ASSERT_EQ(info.size(), static_cast<qsizetype>(t.columns.size()));
    for (size_t i = 0; i < t.columns.size(); ++i) {
        const Column& c = t.columns[i];
        const QVariantList& row = info[static_cast<qsizetype>(i)];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row[1].toString(), QLatin1String(c.name));
        EXPECT_EQ(row[2].toString(), QLatin1String(c.type));
        EXPECT_EQ(row[3].toInt() != 0, c.notNull);
        // Without a default SQLite reports NULL, which sqlRows turns into an invalid QVariant.
        // Checking isNull keeps that apart from a default that is an empty text.
        if (c.dflt)
            EXPECT_EQ(row[4].toString(), QLatin1String(c.dflt));
        else
            EXPECT_TRUE(row[4].isNull()) << row[4].toString().toStdString();
        // The pk field is the column's place in the primary key counted from 1, and 0 for a column
        // outside it, so it is reduced to yes or no.
        EXPECT_EQ(row[5].toInt() != 0, c.pk);
    }
}

class DbSchema : public DbTest {};

TEST_F(DbSchema, NewFileHasTheNineTablesWithExactColumns) {
    EXPECT_EQ(db().countBusinesses(), 0);  // opens and creates
    EXPECT_TRUE(QFileInfo::exists(env.dbPath()));
    QStringList names;
    // Ordering by rowid lists the tables as they were created in a new file, so the comparison
    // below covers the order as well as the names. The LIKE pattern leaves out the tables SQLite
    // makes for itself.
    for (const auto& r : sql("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid"))
        names << r[0].toString();
    // The nine record tables, then the running totals and list write counters
    // derived from them, then the sector counters' records, then the cloud
    // backup's log.
    EXPECT_EQ(names, (QStringList{"local_users", "businesses", "customers", "suppliers", "items", "entries",
                                  "invoices", "invoice_items", "settings", "business_totals",
                                  "sales_by_hour", "list_versions", "entries_by_day", "restaurant_tables",
                                  "kot_tickets", "medicine_batches", "schedule_h_register", "opd_patients",
                                  "clinic_doctors", "prescriptions", "hospital_beds", "job_cards",
                                  "cloud_deletions", "cloud_backup_marks"}));
    for (const Table& t : expectedTables()) expectColumns(con(), t);
}

TEST_F(DbSchema, EmailIsUniqueAndNoForeignKeys) {
    db().open();
    bool uniqueEmail = false;
    // A UNIQUE column shows up as an index, so uniqueness is read from the index list. Its rows
    // are seq, name and unique flag, followed by other fields. The text primary key has a unique
    // index of its own, which is why the indexed column has to be looked up too.
    for (const auto& idx : sql("PRAGMA index_list(local_users)")) {
        if (idx[2].toInt() != 1) continue;  // unique
        const auto cols = sql(QStringLiteral("PRAGMA index_info(%1)").arg(idx[1].toString()));
        // One column only: a unique index over email and a second column would still let the same
        // email in twice. In index_info the name is the third field.
        if (cols.size() == 1 && cols[0][2].toString() == "email") uniqueEmail = true;
    }
    EXPECT_TRUE(uniqueEmail);
    for (const Table& t : expectedTables())
        EXPECT_TRUE(sql(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(QLatin1String(t.name))).isEmpty()) << t.name;
}

TEST_F(DbSchema, VersionJournalAndSync) {
    db().open();
    // user_version is a number kept in the file's header, which SQLite stores but does not use
    // itself. It has to be equal to the constant once the file is open.
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    EXPECT_EQ(sqlOne("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(sqlOne("PRAGMA synchronous").toInt(), 2);  // FULL
}

TEST_F(DbSchema, ReopeningAnExistingFileKeepsSchemaAndSettings) {
    // This save opens the file and writes a row, so that the reopened file can be told from a
    // newly created one.
    db().saveBusiness(business("biz_1"));
    db().close();
    EXPECT_FALSE(db().isOpen());
    // Nothing calls open() after the close: the count has to open the file by itself, and 1 shows
    // that the stored row was found.
    EXPECT_EQ(db().countBusinesses(), 1);
    EXPECT_EQ(sqlOne("PRAGMA user_version").toInt(), DbService::kSchemaVersion);
    // WAL mode is recorded in the file and outlives the close, while synchronous belongs to a
    // connection and starts from SQLite's default on each one. Both are therefore read again on
    // the new connection.
    EXPECT_EQ(sqlOne("PRAGMA journal_mode").toString(), "wal");
    EXPECT_EQ(sqlOne("PRAGMA synchronous").toInt(), 2);
    for (const Table& t : expectedTables()) expectColumns(con(), t);
}

TEST_F(DbSchema, FileLivesInTheDocumentsFolder) {
    // A service made without a path uses the registered documents folder.
    DbService fresh;
    EXPECT_EQ(QFileInfo(fresh.filePath()).fileName(), "tijorix_offline.db");
    // Only the folder is compared with the test's own path, after the file name was checked by
    // itself. The service is asked for its path and is never used to read or write.
    EXPECT_EQ(QFileInfo(fresh.filePath()).absolutePath(), QFileInfo(env.dbPath()).absolutePath());
}

TEST_F(DbSchema, MigrationHelpersAreSafeToCallFirst) {
    // Called before anything else opened the file, and called again.
    db()._ensureSectorColumn();
    // The sector step runs before and after the table step, so it has to cope both with a file
    // nobody has opened yet and with a column that is already there. A second run that added the
    // column again would show up in the column count below.
    db()._ensureTables();
    db()._ensureSectorColumn();
    EXPECT_EQ(db().countBusinesses(), 0);
    for (const Table& t : expectedTables()) expectColumns(con(), t);
}

}  // namespace
}  // namespace tijorix
