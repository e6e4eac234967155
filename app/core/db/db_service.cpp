#include "db/db_service.h"

#include "foundation/string_lists.h"

#include "platform/app_paths.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "auth/password_credential.h"
#include "foundation/ids.h"
#include "foundation/log.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <climits>

namespace tijorix {

namespace {

std::shared_ptr<DbService>& sharedSlot() {
    static std::shared_ptr<DbService> slot;
    return slot;
}

QString nowText() { return Platform::clock().now().toString(); }

// Column sets of each table: rows are only ever written to these columns, so
// a row's keys can never change the shape of a statement.
const QHash<QString, QStringList>& tableColumns() {
    static const QHash<QString, QStringList> cols{
        {QStringLiteral("local_users"),
         fromUtf8List({"id", "email", "password", "name", "shop_name", "created_at"})},
        {QStringLiteral("businesses"),
         fromUtf8List({"id", "owner_id", "name", "gstin", "address", "state_code", "phone", "email", "upi_id",
          "sector", "is_synced", "updated_at"})},
        {QStringLiteral("customers"),
         fromUtf8List({"id", "business_id", "name", "phone", "gstin", "address", "balance", "credit_limit",
          "is_synced", "updated_at"})},
        {QStringLiteral("suppliers"),
         fromUtf8List({"id", "business_id", "name", "phone", "gstin", "address", "balance", "is_synced",
          "updated_at"})},
        {QStringLiteral("items"),
         fromUtf8List({"id", "business_id", "name", "hsn", "rate", "purchase_rate", "gst_rate", "stock", "unit",
          "reorder_threshold", "is_synced", "updated_at"})},
        {QStringLiteral("entries"),
         fromUtf8List({"id", "business_id", "type", "amount", "description", "customer_id", "supplier_id",
          "source", "category", "payment_mode", "voucher_no", "is_synced", "created_at"})},
        {QStringLiteral("invoices"),
         fromUtf8List({"id", "business_id", "invoice_no", "customer_id", "customer_name", "customer_gstin",
          "customer_phone", "invoice_date", "due_date", "subtotal", "cgst", "sgst", "igst", "total",
          "status", "invoice_type", "notes", "is_synced", "created_at"})},
    };
    return cols;
}

const char* const kCreateLocalUsers =
    "CREATE TABLE IF NOT EXISTS local_users (id TEXT PRIMARY KEY, email TEXT UNIQUE, password TEXT "
    "NOT NULL, name TEXT, shop_name TEXT, created_at TEXT)";

const char* const kCreateStatements[] = {
    kCreateLocalUsers,
    "CREATE TABLE IF NOT EXISTS businesses (id TEXT PRIMARY KEY, owner_id TEXT, name TEXT NOT NULL, "
    "gstin TEXT, address TEXT, state_code TEXT DEFAULT '27', phone TEXT, email TEXT, upi_id TEXT, "
    "sector TEXT DEFAULT 'retail', is_synced INTEGER DEFAULT 0, updated_at TEXT)",
    "CREATE TABLE IF NOT EXISTS customers (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT "
    "NOT NULL, phone TEXT, gstin TEXT, address TEXT, balance REAL DEFAULT 0.0, credit_limit REAL "
    "DEFAULT 0.0, is_synced INTEGER DEFAULT 0, updated_at TEXT)",
    "CREATE TABLE IF NOT EXISTS suppliers (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT "
    "NOT NULL, phone TEXT, gstin TEXT, address TEXT, balance REAL DEFAULT 0.0, is_synced INTEGER "
    "DEFAULT 0, updated_at TEXT)",
    "CREATE TABLE IF NOT EXISTS items (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, name TEXT NOT "
    "NULL, hsn TEXT, rate REAL DEFAULT 0.0, purchase_rate REAL DEFAULT 0.0, gst_rate REAL DEFAULT "
    "18.0, stock REAL DEFAULT 0.0, unit TEXT DEFAULT 'pc', reorder_threshold REAL DEFAULT 0.0, "
    "is_synced INTEGER DEFAULT 0, updated_at TEXT)",
    "CREATE TABLE IF NOT EXISTS entries (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, type TEXT "
    "NOT NULL, amount REAL NOT NULL, description TEXT, customer_id TEXT, supplier_id TEXT, source "
    "TEXT DEFAULT 'manual', category TEXT DEFAULT 'general', payment_mode TEXT DEFAULT 'CASH', "
    "voucher_no TEXT, is_synced INTEGER DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS invoices (id TEXT PRIMARY KEY, business_id TEXT NOT NULL, invoice_no "
    "TEXT NOT NULL, customer_id TEXT, customer_name TEXT NOT NULL, customer_gstin TEXT, "
    "customer_phone TEXT, invoice_date TEXT NOT NULL, due_date TEXT, subtotal REAL NOT NULL, cgst "
    "REAL DEFAULT 0.0, sgst REAL DEFAULT 0.0, igst REAL DEFAULT 0.0, total REAL NOT NULL, status "
    "TEXT DEFAULT 'PAID', invoice_type TEXT DEFAULT 'TAX_INVOICE', notes TEXT, is_synced INTEGER "
    "DEFAULT 0, created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS invoice_items (id TEXT PRIMARY KEY, invoice_id TEXT NOT NULL, "
    "business_id TEXT NOT NULL, item_name TEXT NOT NULL, hsn TEXT, qty REAL NOT NULL, unit TEXT "
    "DEFAULT 'pc', rate REAL NOT NULL, gst_rate REAL DEFAULT 18.0, amount REAL NOT NULL, cgst REAL "
    "DEFAULT 0.0, sgst REAL DEFAULT 0.0, igst REAL DEFAULT 0.0)",
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)",
};

// Indexes for the app's queries. They change no stored value; older readers
// ignore them.
const char* const kIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS idx_entries_business_created ON entries(business_id, created_at)",
    "CREATE INDEX IF NOT EXISTS idx_invoices_business_created ON invoices(business_id, created_at)",
    "CREATE INDEX IF NOT EXISTS idx_invoices_business_number ON invoices(business_id, "
    "length(invoice_no), invoice_no)",
    "CREATE INDEX IF NOT EXISTS idx_customers_business_name ON customers(business_id, name)",
    "CREATE INDEX IF NOT EXISTS idx_suppliers_business_name ON suppliers(business_id, name)",
    "CREATE INDEX IF NOT EXISTS idx_items_business_name ON items(business_id, name)",
    "CREATE INDEX IF NOT EXISTS idx_invoice_items_invoice ON invoice_items(invoice_id)",
};

// Running totals of each business's books: sales, expenses and purchases
// from its entries and the GST of its invoices, kept by triggers on every
// write to those tables (whoever writes), so the dashboard's figures are one
// row read instead of a pass over the whole history. A write that replaces
// a row by id (INSERT OR REPLACE) first takes the old row's share out.
const char* const kTotalsTable =
    "CREATE TABLE IF NOT EXISTS business_totals (business_id TEXT PRIMARY KEY, sales REAL NOT NULL "
    "DEFAULT 0, expenses REAL NOT NULL DEFAULT 0, purchases REAL NOT NULL DEFAULT 0, gst REAL NOT NULL "
    "DEFAULT 0)";

// The business's row, made when missing. Not INSERT OR IGNORE: inside a
// trigger the conflict rule of the outer statement wins, and the app's
// INSERT OR REPLACE would then reset the row to zeros.
#define TJX_TOTALS_ROW                                                                                \
    "INSERT INTO business_totals (business_id) SELECT NEW.business_id WHERE NOT EXISTS "               \
    "(SELECT 1 FROM business_totals WHERE business_id = NEW.business_id); "
#define TJX_ENTRY_SHARE(row, sign)                                                                      \
    "UPDATE business_totals SET "                                                                       \
    "sales = sales " sign " (CASE WHEN " row ".type = 'sale' THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "expenses = expenses " sign " (CASE WHEN " row ".type = 'expense' THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "purchases = purchases " sign " (CASE WHEN " row ".type = 'purchase' THEN COALESCE(" row ".amount, 0) ELSE 0 END) " \
    "WHERE business_id = " row ".business_id;"
#define TJX_INVOICE_SHARE(row, sign)                                                                    \
    "UPDATE business_totals SET gst = gst " sign " (COALESCE(" row ".cgst, 0) + COALESCE(" row ".sgst, 0) + " \
    "COALESCE(" row ".igst, 0)) WHERE business_id = " row ".business_id;"

const char* const kTotalsTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS totals_entries_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE business_totals SET "
    "sales = sales - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'sale'), 0), "
    "expenses = expenses - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'expense'), 0), "
    "purchases = purchases - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'purchase'), 0) "
    "WHERE business_id = (SELECT business_id FROM entries WHERE id = NEW.id); END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_insert AFTER INSERT ON entries BEGIN "
    TJX_TOTALS_ROW TJX_ENTRY_SHARE("NEW", "+")
    " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_delete AFTER DELETE ON entries BEGIN " TJX_ENTRY_SHARE("OLD", "-")
    " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_update AFTER UPDATE OF business_id, type, amount ON entries BEGIN "
    TJX_ENTRY_SHARE("OLD", "-") " " TJX_TOTALS_ROW
    TJX_ENTRY_SHARE("NEW", "+") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_invoices_replace BEFORE INSERT ON invoices BEGIN "
    "UPDATE business_totals SET gst = gst - COALESCE((SELECT COALESCE(cgst, 0) + COALESCE(sgst, 0) + "
    "COALESCE(igst, 0) FROM invoices WHERE id = NEW.id), 0) "
    "WHERE business_id = (SELECT business_id FROM invoices WHERE id = NEW.id); END",
    "CREATE TRIGGER IF NOT EXISTS totals_invoices_insert AFTER INSERT ON invoices BEGIN "
    TJX_TOTALS_ROW TJX_INVOICE_SHARE("NEW", "+")
    " END",
    "CREATE TRIGGER IF NOT EXISTS totals_invoices_delete AFTER DELETE ON invoices BEGIN "
    TJX_INVOICE_SHARE("OLD", "-") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_invoices_update AFTER UPDATE OF business_id, cgst, sgst, igst ON invoices "
    "BEGIN " TJX_INVOICE_SHARE("OLD", "-") " " TJX_TOTALS_ROW TJX_INVOICE_SHARE("NEW", "+") " END",
};

#undef TJX_TOTALS_ROW
#undef TJX_ENTRY_SHARE

// Sales per business and local hour ("yyyy-MM-ddTHH" of created_at), kept
// the same way, for the dashboard's trend: a month is at most 744 rows
// whatever the number of sales in it. An hour whose sales are all gone is
// removed, so its figures never linger as rounding dust.
const char* const kSalesByHourTable =
    "CREATE TABLE IF NOT EXISTS sales_by_hour (business_id TEXT NOT NULL, hour TEXT NOT NULL, total REAL NOT "
    "NULL DEFAULT 0, count INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (business_id, hour))";

#define TJX_SALE_TAKE(row)                                                                              \
    "UPDATE sales_by_hour SET total = total - " row ".amount, count = count - 1 WHERE " row ".type = 'sale' " \
    "AND business_id = " row ".business_id AND hour = substr(" row ".created_at, 1, 13); "                 \
    "DELETE FROM sales_by_hour WHERE count <= 0 AND business_id = " row ".business_id AND hour = substr(" row \
    ".created_at, 1, 13); "
#define TJX_SALE_ADD(row)                                                                               \
    "INSERT INTO sales_by_hour (business_id, hour) SELECT " row ".business_id, substr(" row ".created_at, 1, 13) " \
    "WHERE " row ".type = 'sale' AND NOT EXISTS (SELECT 1 FROM sales_by_hour WHERE business_id = " row           \
    ".business_id AND hour = substr(" row ".created_at, 1, 13)); "                                         \
    "UPDATE sales_by_hour SET total = total + " row ".amount, count = count + 1 WHERE " row ".type = 'sale' "    \
    "AND business_id = " row ".business_id AND hour = substr(" row ".created_at, 1, 13); "

const char* const kSalesByHourTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS totals_sales_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE sales_by_hour SET total = total - (SELECT amount FROM entries WHERE id = NEW.id), count = count - 1 "
    "WHERE (business_id, hour) = (SELECT business_id, substr(created_at, 1, 13) FROM entries WHERE id = NEW.id "
    "AND type = 'sale'); "
    "DELETE FROM sales_by_hour WHERE count <= 0 AND (business_id, hour) = (SELECT business_id, "
    "substr(created_at, 1, 13) FROM entries WHERE id = NEW.id AND type = 'sale'); END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_insert AFTER INSERT ON entries BEGIN " TJX_SALE_ADD("NEW") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_delete AFTER DELETE ON entries BEGIN " TJX_SALE_TAKE("OLD") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_update AFTER UPDATE OF business_id, type, amount, created_at ON "
    "entries BEGIN " TJX_SALE_TAKE("OLD") TJX_SALE_ADD("NEW") "END",
};

#undef TJX_SALE_TAKE
#undef TJX_SALE_ADD
#undef TJX_INVOICE_SHARE

// Write counters of the lists the app keeps in memory: a trigger on every
// insert, update and delete of customers, suppliers and items.
const char* const kListVersionsTable =
    "CREATE TABLE IF NOT EXISTS list_versions (name TEXT PRIMARY KEY, version INTEGER NOT NULL DEFAULT 0)";
const char* const kVersionedLists[] = {"customers", "suppliers", "items"};
const char* const kVersionedWrites[] = {"insert", "update", "delete"};

// The totals recomputed from the rows, for a file that has no (or not all)
// running totals yet.
const char* const kTotalsRebuild[] = {
    "DELETE FROM business_totals",
    "INSERT INTO business_totals (business_id) SELECT business_id FROM entries UNION "
    "SELECT business_id FROM invoices",
    "UPDATE business_totals SET "
    "sales = (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = business_totals.business_id "
    "AND e.type = 'sale'), "
    "expenses = (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = business_totals.business_id "
    "AND e.type = 'expense'), "
    "purchases = (SELECT COALESCE(SUM(amount), 0) FROM entries e WHERE e.business_id = business_totals.business_id "
    "AND e.type = 'purchase'), "
    "gst = (SELECT COALESCE(SUM(COALESCE(cgst, 0) + COALESCE(sgst, 0) + COALESCE(igst, 0)), 0) FROM invoices i "
    "WHERE i.business_id = business_totals.business_id)",
    "DELETE FROM sales_by_hour",
    "INSERT INTO sales_by_hour (business_id, hour, total, count) SELECT business_id, substr(created_at, 1, 13), "
    "SUM(amount), COUNT(*) FROM entries WHERE type = 'sale' GROUP BY 1, 2",
};

QVariant lineValue(const InvoiceLine& line, const char* key, const char* alt = nullptr) {
    QVariant v = line.value(QLatin1String(key));
    if ((!v.isValid() || v.isNull()) && alt) v = line.value(QLatin1String(alt));
    return v;
}

QString lineText(const InvoiceLine& line, const char* key, const char* alt, const QString& fallback) {
    const QVariant v = lineValue(line, key, alt);
    if (!v.isValid() || v.isNull()) return fallback;
    return v.toString();
}

double lineNumber(const InvoiceLine& line, const char* key, const char* alt, double fallback) {
    const QVariant v = lineValue(line, key, alt);
    if (!v.isValid() || v.isNull()) return fallback;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : fallback;
}

bool allAsciiDigits(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (c.unicode() < '0' || c.unicode() > '9') return false;
    return true;
}

// E-mail addresses are compared trimmed and lower-cased, on both sides and in
// one place: SQLite's LOWER() leaves letters beyond ASCII as they are, and an
// address stored with spaces around it would never match a trimmed one.
QString emailKey(const QString& email) { return email.trimmed().toLower(); }

// The rows of local_users whose e-mail matches, in storage order. The table
// holds a handful of accounts.
QList<Row> withEmail(const QList<Row>& all, const QString& email) {
    const QString key = emailKey(email);
    QList<Row> out;
    for (const Row& r : all) {
        const auto stored = r.constFind(QStringLiteral("email"));  // absent when NULL
        if (stored != r.constEnd() && emailKey(stored->toString()) == key) out << r;
    }
    return out;
}

int digitCount(qint64 v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

}  // namespace

// ---- shared instance --------------------------------------------------------------

DbService& DbService::instance() {
    auto& slot = sharedSlot();
    if (!slot) {
        slot = std::make_shared<DbService>();
        // Close the shared connection while Qt's database registry still
        // exists (it goes away with the application object).
        static bool cleanupRegistered = false;
        if (!cleanupRegistered && QCoreApplication::instance()) {
            qAddPostRoutine([] { sharedSlot().reset(); });
            cleanupRegistered = true;
        }
    }
    return *slot;
}

void DbService::setInstance(std::shared_ptr<DbService> db) { sharedSlot() = std::move(db); }

DbService::DbService(QString filePath) : configuredPath_(std::move(filePath)) {
    static QAtomicInteger<int> counter;
    connectionName_ = QStringLiteral("tijorix_db_%1").arg(counter.fetchAndAddRelaxed(1));
}

DbService::~DbService() { close(); }

QString DbService::filePath() const {
    if (!resolvedPath_.isEmpty()) return resolvedPath_;
    if (!configuredPath_.isEmpty()) return configuredPath_;
    return QDir(Platform::paths().documentsDir()).filePath(fileName());
}

void DbService::fail(const QString& operation, const QString& message) {
    throw DbError(operation, filePath(), message);
}

// ---- opening -------------------------------------------------------------------------

QSqlDatabase& DbService::database() {
    if (!open_) openConnection();
    return *db_;
}

void DbService::openConnection() {
    resolvedPath_ = QDir::cleanPath(QDir().absoluteFilePath(
        configuredPath_.isEmpty() ? QDir(Platform::paths().documentsDir()).filePath(fileName())
                                  : configuredPath_));
    const QFileInfo info(resolvedPath_);
    if (info.exists() && !info.isFile()) fail(QStringLiteral("Open"), QStringLiteral("not a file"));
    if (info.exists() && !info.isWritable())
        fail(QStringLiteral("Open"), QStringLiteral("the file is read-only"));
    if (!info.exists() && !QDir().mkpath(info.absolutePath()))
        fail(QStringLiteral("Open"), QStringLiteral("cannot create the folder ") + info.absolutePath());

    db_ = std::make_unique<QSqlDatabase>(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_));
    db_->setDatabaseName(resolvedPath_);
    if (!db_->open()) {
        const QString msg = db_->lastError().text();
        close();
        fail(QStringLiteral("Open"), msg);
    }
    open_ = true;
    static QAtomicInteger<quint64> openings;
    connectionSerial_ = openings.fetchAndAddRelaxed(1) + 1;

    try {
        // Reading the header first: a file that is not SQLite (or is damaged)
        // fails here, before anything is written to it.
        QSqlQuery check(*db_);
        if (!check.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) || !check.next())
            fail(QStringLiteral("Open"), check.lastError().databaseText().isEmpty()
                                             ? check.lastError().text()
                                             : check.lastError().databaseText());
        const int tableCount = check.value(0).toInt();
        check.finish();

        QSqlQuery pragma(*db_);
        if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            fail(QStringLiteral("Open"), pragma.lastError().databaseText());
        pragma.finish();
        execPlain(QStringLiteral("Open"), QStringLiteral("PRAGMA synchronous=FULL"));
        execPlain(QStringLiteral("Open"), QStringLiteral("PRAGMA busy_timeout=5000"));

        QSqlQuery ver(*db_);
        if (!ver.exec(QStringLiteral("PRAGMA user_version")) || !ver.next())
            fail(QStringLiteral("Open"), ver.lastError().databaseText());
        const int version = ver.value(0).toInt();
        ver.finish();

        if (version == 0 && tableCount == 0) {
            createSchema();  // a new file
        } else if (version < kSchemaVersion) {
            _ensureTables();
            _ensureSectorColumn();
            execPlain(QStringLiteral("Upgrade"), QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
        }
        _ensureSectorColumn();
        _ensureTables();
        ensureIndexes();
        ensureRunningTotals();
        ensureListVersions();
    } catch (...) {
        close();
        throw;
    }
}

void DbService::createSchema() {
    if (!db_->transaction()) fail(QStringLiteral("Create"), db_->lastError().text());
    try {
        for (const char* sql : kCreateStatements) execPlain(QStringLiteral("Create"), QString::fromLatin1(sql));
        execPlain(QStringLiteral("Create"), QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
    } catch (...) {
        db_->rollback();
        throw;
    }
    if (!db_->commit()) fail(QStringLiteral("Create"), db_->lastError().text());
}

void DbService::ensureIndexes() {
    for (const char* sql : kIndexStatements) execPlain(QStringLiteral("Index"), QString::fromLatin1(sql));
    // The figures once summed over this index now come from the running
    // totals; keeping it would only slow every write.
    execPlain(QStringLiteral("Index"), QStringLiteral("DROP INDEX IF EXISTS idx_entries_business_type"));
}

void DbService::ensureListVersions() {
    QStringList wanted{QStringLiteral("list_versions")};
    for (const char* t : kVersionedLists)
        for (const char* w : kVersionedWrites)
            wanted << QStringLiteral("versions_%1_%2").arg(QLatin1String(t), QLatin1String(w));
    QSqlQuery q(*db_);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('%1')")
                    .arg(wanted.join(QStringLiteral("', '")))) ||
        !q.next())
        fail(QStringLiteral("Versions"), q.lastError().databaseText());
    const int present = q.value(0).toInt();
    q.finish();
    if (present == wanted.size()) return;
    if (!db_->transaction()) fail(QStringLiteral("Versions"), db_->lastError().text());
    try {
        execPlain(QStringLiteral("Versions"), QString::fromLatin1(kListVersionsTable));
        for (const char* t : kVersionedLists) {
            const QString table = QString::fromLatin1(t);
            execPlain(QStringLiteral("Versions"),
                      QStringLiteral("INSERT OR IGNORE INTO list_versions (name) VALUES ('%1')").arg(table));
            // Lists written while counting was off count as changed.
            execPlain(QStringLiteral("Versions"),
                      QStringLiteral("UPDATE list_versions SET version = version + 1 WHERE name = '%1'").arg(table));
            for (const char* w : kVersionedWrites)
                execPlain(QStringLiteral("Versions"),
                          QStringLiteral("CREATE TRIGGER IF NOT EXISTS versions_%1_%2 AFTER %3 ON %1 BEGIN "
                                         "UPDATE list_versions SET version = version + 1 WHERE name = '%1'; END")
                              .arg(table, QLatin1String(w), QString::fromLatin1(w).toUpper()));
        }
    } catch (...) {
        db_->rollback();
        throw;
    }
    if (!db_->commit()) fail(QStringLiteral("Versions"), db_->lastError().text());
}

DbService::ListVersions DbService::listVersions() {
    ListVersions v;
    QSqlQuery& q = run(QStringLiteral("listVersions"), QStringLiteral("SELECT name, version FROM list_versions"), {});
    while (q.next()) {
        const QString name = q.value(0).toString();
        const qint64 n = q.value(1).toLongLong();
        if (name == QLatin1String("customers")) v.customers = n;
        else if (name == QLatin1String("suppliers")) v.suppliers = n;
        else if (name == QLatin1String("items")) v.items = n;
    }
    q.finish();
    v.connection = connectionSerial_;
    return v;
}

void DbService::ensureRunningTotals() {
    // All eight triggers and the table, or the totals are built anew from the
    // rows in the same transaction that adds what is missing.
    QSqlQuery q(*db_);
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE (type = 'trigger' AND name LIKE "
                               "'totals\\_%' ESCAPE '\\') OR (type = 'table' AND name IN ('business_totals', "
                               "'sales_by_hour'))")) ||
        !q.next())
        fail(QStringLiteral("Totals"), q.lastError().databaseText());
    const int present = q.value(0).toInt();
    q.finish();
    const int wanted = 2 + static_cast<int>(std::size(kTotalsTriggers) + std::size(kSalesByHourTriggers));
    if (present == wanted) return;
    if (!db_->transaction()) fail(QStringLiteral("Totals"), db_->lastError().text());
    try {
        execPlain(QStringLiteral("Totals"), QString::fromLatin1(kTotalsTable));
        execPlain(QStringLiteral("Totals"), QString::fromLatin1(kSalesByHourTable));
        for (const char* sql : kTotalsTriggers) execPlain(QStringLiteral("Totals"), QString::fromLatin1(sql));
        for (const char* sql : kSalesByHourTriggers) execPlain(QStringLiteral("Totals"), QString::fromLatin1(sql));
        for (const char* sql : kTotalsRebuild) execPlain(QStringLiteral("Totals"), QString::fromLatin1(sql));
    } catch (...) {
        db_->rollback();
        throw;
    }
    if (!db_->commit()) fail(QStringLiteral("Totals"), db_->lastError().text());
}

void DbService::_ensureTables() {
    database();
    // Files made before local accounts existed gain the table; a file made by a
    // partial early version gains any other missing table too.
    for (const char* sql : kCreateStatements) execPlain(QStringLiteral("Migrate"), QString::fromLatin1(sql));
    _ensureSectorColumn();
}

void DbService::_ensureSectorColumn() {
    database();
    const QString alter = QStringLiteral("ALTER TABLE businesses ADD COLUMN sector TEXT DEFAULT 'retail'");
    QSqlQuery q(*db_);
    if (q.exec(QStringLiteral("PRAGMA table_info(businesses)"))) {
        bool found = false;
        while (q.next())
            if (q.value(QStringLiteral("name")).toString() == QLatin1String("sector")) found = true;
        q.finish();
        if (found) return;
        QSqlQuery a(*db_);
        if (a.exec(alter)) {
            debugLog(QStringLiteral("Successfully added missing column sector to businesses table"));
            return;
        }
        debugLog(QStringLiteral("Error verifying sector column via PRAGMA: ") + a.lastError().text());
    } else {
        debugLog(QStringLiteral("Error verifying sector column via PRAGMA: ") + q.lastError().text());
    }
    QSqlQuery retry(*db_);
    retry.exec(alter);  // errors ignored: this repair never fails
}

void DbService::close() {
    statements_.clear();
    if (db_) {
        db_->close();
        db_.reset();
    }
    if (QSqlDatabase::contains(connectionName_)) QSqlDatabase::removeDatabase(connectionName_);
    open_ = false;
}

void DbService::wipeAll() {
    const QString path = filePath();
    close();
    for (const QString& p : QStringList{path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm"),
                                        path + QStringLiteral("-journal")}) {
        if (QFile::exists(p) && !QFile::remove(p))
            throw DbError(QStringLiteral("Wipe"), p, QStringLiteral("cannot delete the file"));
    }
    resolvedPath_.clear();
}

// ---- statements ------------------------------------------------------------------------

QSqlQuery& DbService::prepared(const QString& sql) {
    database();
    auto it = statements_.find(sql);
    if (it != statements_.end()) return **it;
    auto q = std::make_shared<QSqlQuery>(*db_);
    q->setForwardOnly(true);
    if (!q->prepare(sql)) {
        const QString msg = q->lastError().databaseText().isEmpty() ? q->lastError().text()
                                                                     : q->lastError().databaseText();
        fail(QStringLiteral("Prepare"), msg);
    }
    statements_.insert(sql, q);
    return *q;
}

QSqlQuery& DbService::run(const QString& operation, const QString& sql, const QVariantList& binds) {
    QSqlQuery& q = prepared(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds.at(i));
    if (!q.exec()) {
        const QString msg = q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                    : q.lastError().databaseText();
        q.finish();
        fail(operation, msg);
    }
    return q;
}

void DbService::execPlain(const QString& operation, const QString& sql) {
    QSqlQuery q(*db_);
    if (!q.exec(sql)) {
        const QString msg = q.lastError().databaseText().isEmpty() ? q.lastError().text()
                                                                    : q.lastError().databaseText();
        fail(operation, msg);
    }
}

QList<Row> DbService::rows(QSqlQuery& q) {
    QList<Row> out;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    QStringList names;
    names.reserve(n);
    for (int i = 0; i < n; ++i) names << rec.fieldName(i);
    while (q.next()) {
        Row r;
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            if (!v.isNull()) r.insert(names.at(i), v);
        }
        out << r;
    }
    q.finish();
    return out;
}

void DbService::insertOrReplace(const QString& table, const Row& row, const QString& operation) {
    const QStringList& allowed = tableColumns().value(table);
    QStringList cols;
    QVariantList binds;
    for (auto it = row.constBegin(); it != row.constEnd(); ++it) {
        if (!allowed.contains(it.key()))
            fail(operation, QStringLiteral("table %1 has no column named %2").arg(table, it.key()));
        cols << it.key();
        binds << it.value();
    }
    const QString placeholders = QStringLiteral("?,").repeated(cols.size()).chopped(1);
    run(operation, QStringLiteral("INSERT OR REPLACE INTO %1 (%2) VALUES (%3)")
                       .arg(table, cols.join(QLatin1Char(',')), placeholders),
        binds)
        .finish();
}

// ---- businesses -------------------------------------------------------------------------

std::optional<Business> DbService::getBusiness(const QString& businessId) {
    if (!businessId.isEmpty()) {
        auto r = rows(run(QStringLiteral("getBusiness"),
                          QStringLiteral("SELECT * FROM businesses WHERE id = ? LIMIT 1"), {businessId}));
        if (!r.isEmpty()) return Business::fromRow(r.first());
    }
    auto r = rows(run(QStringLiteral("getBusiness"),
                      QStringLiteral("SELECT * FROM businesses ORDER BY rowid LIMIT 1")));
    if (r.isEmpty()) return std::nullopt;
    return Business::fromRow(r.first());
}

std::optional<Business> DbService::getBusinessByOwner(const QString& ownerId) {
    auto r = rows(run(QStringLiteral("getBusinessByOwner"),
                      QStringLiteral("SELECT * FROM businesses WHERE owner_id = ? LIMIT 1"), {ownerId}));
    if (r.isEmpty()) return std::nullopt;
    return Business::fromRow(r.first());
}

int DbService::countBusinesses() {
    QSqlQuery& q = run(QStringLiteral("countBusinesses"), QStringLiteral("SELECT COUNT(*) AS c FROM businesses"));
    int n = 0;
    if (q.next()) {
        bool ok = false;
        n = q.value(0).toInt(&ok);
        if (!ok) n = 0;
    }
    q.finish();
    return n;
}

void DbService::saveBusiness(const Business& business) {
    Row row = business.toRow();
    row.insert(QStringLiteral("updated_at"), nowText());
    try {
        insertOrReplace(QStringLiteral("businesses"), row, QStringLiteral("saveBusiness"));
    } catch (const DbError& e) {
        if (!e.sqliteMessage().contains(QLatin1String("no column named sector"))) throw;
        database();
        statements_.clear();
        _ensureSectorColumn();
        insertOrReplace(QStringLiteral("businesses"), row, QStringLiteral("saveBusiness"));
    }
}

// ---- parties and items -------------------------------------------------------------------

QList<Customer> DbService::getCustomers(const QString& businessId) {
    QList<Customer> out;
    for (const Row& r : rows(run(QStringLiteral("getCustomers"),
                                 QStringLiteral("SELECT * FROM customers WHERE business_id = ? ORDER BY name ASC"),
                                 {businessId})))
        out << Customer::fromRow(r);
    return out;
}

QList<Supplier> DbService::getSuppliers(const QString& businessId) {
    QList<Supplier> out;
    for (const Row& r : rows(run(QStringLiteral("getSuppliers"),
                                 QStringLiteral("SELECT * FROM suppliers WHERE business_id = ? ORDER BY name ASC"),
                                 {businessId})))
        out << Supplier::fromRow(r);
    return out;
}

QList<Item> DbService::getItems(const QString& businessId) {
    QList<Item> out;
    for (const Row& r : rows(run(QStringLiteral("getItems"),
                                 QStringLiteral("SELECT * FROM items WHERE business_id = ? ORDER BY name ASC"),
                                 {businessId})))
        out << Item::fromRow(r);
    return out;
}

void DbService::saveCustomer(const Customer& c) {
    Row row = c.toRow();
    row.insert(QStringLiteral("updated_at"), nowText());
    insertOrReplace(QStringLiteral("customers"), row, QStringLiteral("saveCustomer"));
}

void DbService::saveSupplier(const Supplier& s) {
    Row row = s.toRow();
    row.insert(QStringLiteral("updated_at"), nowText());
    insertOrReplace(QStringLiteral("suppliers"), row, QStringLiteral("saveSupplier"));
}

void DbService::saveItem(const Item& i) {
    Row row = i.toRow();
    row.insert(QStringLiteral("updated_at"), nowText());
    insertOrReplace(QStringLiteral("items"), row, QStringLiteral("saveItem"));
}

void DbService::deleteItem(const QString& id) {
    run(QStringLiteral("deleteItem"), QStringLiteral("DELETE FROM items WHERE id = ?"), {id}).finish();
}

void DbService::adjustCustomerBalance(const QString& id, double delta) {
    run(QStringLiteral("adjustCustomerBalance"),
        QStringLiteral("UPDATE customers SET balance = balance + ?, updated_at = ? WHERE id = ?"),
        {delta, nowText(), id})
        .finish();
}

void DbService::adjustSupplierBalance(const QString& id, double delta) {
    run(QStringLiteral("adjustSupplierBalance"),
        QStringLiteral("UPDATE suppliers SET balance = balance + ?, updated_at = ? WHERE id = ?"),
        {delta, nowText(), id})
        .finish();
}

void DbService::adjustItemStock(const QString& id, double delta) {
    run(QStringLiteral("adjustItemStock"),
        QStringLiteral("UPDATE items SET stock = MAX(0.0, stock + ?), updated_at = ? WHERE id = ?"),
        {delta, nowText(), id})
        .finish();
}

// ---- ledger ----------------------------------------------------------------------------------

void DbService::addEntry(const LedgerEntry& entry) {
    insertOrReplace(QStringLiteral("entries"), entry.toRow(), QStringLiteral("addEntry"));
}

QList<LedgerEntry> DbService::getRecentEntries(const QString& businessId, int limit) {
    QList<LedgerEntry> out;
    const auto list = rows(run(
        QStringLiteral("getRecentEntries"),
        QStringLiteral("SELECT * FROM entries WHERE business_id = ? ORDER BY created_at DESC LIMIT ?"),
        {businessId, limit}));
    out.reserve(list.size());
    for (const Row& r : list) out << LedgerEntry::fromRow(r);
    return out;
}

void DbService::adoptOrphanEntries(const QString& businessId) {
    run(QStringLiteral("adoptOrphanEntries"),
        QStringLiteral("UPDATE entries SET business_id = ? WHERE business_id = ?"),
        {businessId, QString::fromLatin1(ids::kOrphanBusiness)})
        .finish();
}

DashboardStats DbService::getStats(const QString& businessId) {
    // One row of the running totals; a business with no entries and no
    // invoices has none, and all its figures are 0.
    DashboardStats s;
    double purchases = 0;
    QSqlQuery& q = run(QStringLiteral("getStats"),
                       QStringLiteral("SELECT sales, expenses, purchases, gst FROM business_totals "
                                      "WHERE business_id = ?"),
                       {businessId});
    if (q.next()) {
        s.totalSales = q.value(0).toDouble();
        s.totalExpenses = q.value(1).toDouble();
        purchases = q.value(2).toDouble();
        s.gstPayable = q.value(3).toDouble();
    }
    q.finish();
    s.profit = s.totalSales - s.totalExpenses - purchases;
    return s;
}

SalesTrend DbService::getSalesTrend(const QString& businessId, const QDate& from, const QDate& today) {
    SalesTrend t;
    t.from = from;
    t.today = today;
    if (!from.isValid() || !today.isValid() || from > today) return t;
    t.days.resize(static_cast<int>(from.daysTo(today)) + 1);
    t.hours.resize(24);
    // Times are stored as local "yyyy-MM-ddTHH:mm:ss.zzz" text; the hourly
    // sums are keyed by its first 13 characters, so a day is a text range.
    const QString lo = from.toString(Qt::ISODate);
    const QString hi = today.addDays(1).toString(Qt::ISODate);
    {
        QSqlQuery& q = run(QStringLiteral("getSalesTrend"),
                           QStringLiteral("SELECT substr(hour, 1, 10), SUM(total), SUM(count) FROM sales_by_hour "
                                          "WHERE business_id = ? AND hour >= ? AND hour < ? GROUP BY 1"),
                           {businessId, lo, hi});
        while (q.next()) {
            const QDate d = QDate::fromString(q.value(0).toString(), Qt::ISODate);
            const qint64 i = d.isValid() ? from.daysTo(d) : -1;
            if (i < 0 || i >= t.days.size()) continue;
            t.days[static_cast<int>(i)] = {q.value(1).toDouble(), q.value(2).toInt()};
        }
        q.finish();
    }
    {
        QSqlQuery& q = run(QStringLiteral("getSalesTrend"),
                           QStringLiteral("SELECT substr(hour, 12, 2), total, count FROM sales_by_hour "
                                          "WHERE business_id = ? AND hour >= ? AND hour < ?"),
                           {businessId, today.toString(Qt::ISODate), hi});
        while (q.next()) {
            bool ok = false;
            const int h = q.value(0).toString().toInt(&ok);
            if (!ok || h < 0 || h > 23) continue;
            t.hours[h] = {q.value(1).toDouble(), q.value(2).toInt()};
        }
        q.finish();
    }
    return t;
}

// ---- invoices -----------------------------------------------------------------------------------

QList<Invoice> DbService::getInvoices(const QString& businessId, int limit) {
    QList<Invoice> out;
    const auto list = rows(run(
        QStringLiteral("getInvoices"),
        QStringLiteral("SELECT * FROM invoices WHERE business_id = ? ORDER BY created_at DESC LIMIT ?"),
        {businessId, limit}));
    out.reserve(list.size());
    for (const Row& r : list) out << Invoice::fromRow(r);
    return out;
}

std::optional<Invoice> DbService::getInvoice(const QString& invoiceId) {
    auto r = rows(run(QStringLiteral("getInvoice"),
                      QStringLiteral("SELECT * FROM invoices WHERE id = ? LIMIT 1"), {invoiceId}));
    if (r.isEmpty()) return std::nullopt;
    return Invoice::fromRow(r.first());
}

InvoiceLines DbService::getInvoiceItems(const QString& invoiceId) {
    InvoiceLines out;
    for (const Row& r : rows(run(QStringLiteral("getInvoiceItems"),
                                 QStringLiteral("SELECT * FROM invoice_items WHERE invoice_id = ? ORDER BY rowid"),
                                 {invoiceId})))
        out << r;
    return out;
}

void DbService::inTransaction(const std::function<void()>& work) {
    database();
    const QString op = QStringLiteral("Transaction");
    const int depth = txDepth_;
    const QString savepoint = QStringLiteral("sp_%1").arg(depth);
    execPlain(op, depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + savepoint);
    ++txDepth_;
    try {
        work();
    } catch (...) {
        --txDepth_;
        QSqlQuery undo(*db_);
        if (depth == 0) {
            undo.exec(QStringLiteral("ROLLBACK"));
        } else {
            undo.exec(QStringLiteral("ROLLBACK TO ") + savepoint);
            undo.exec(QStringLiteral("RELEASE ") + savepoint);
        }
        throw;
    }
    --txDepth_;
    try {
        execPlain(op, depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint);
    } catch (...) {
        if (depth == 0) {
            QSqlQuery undo(*db_);
            undo.exec(QStringLiteral("ROLLBACK"));
        }
        throw;
    }
}

void DbService::saveInvoice(const Invoice& invoice, const InvoiceLines& lines) {
    inTransaction([&] {
        insertOrReplace(QStringLiteral("invoices"), invoice.toRow(), QStringLiteral("saveInvoice"));
        run(QStringLiteral("saveInvoice"), QStringLiteral("DELETE FROM invoice_items WHERE invoice_id = ?"),
            {invoice.id})
            .finish();
        const QString insert = QStringLiteral(
            "INSERT INTO invoice_items (id, invoice_id, business_id, item_name, hsn, qty, unit, rate, "
            "gst_rate, amount, cgst, sgst, igst) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
        int n = 1;
        for (const InvoiceLine& line : lines) {
            run(QStringLiteral("saveInvoice"), insert,
                {QString(invoice.id + QLatin1Char('_') + QString::number(n)), invoice.id, invoice.businessId,
                 lineText(line, "item", "name", QStringLiteral("Item")),
                 lineText(line, "hsn", nullptr, QString()),
                 lineNumber(line, "qty", nullptr, 1),
                 lineText(line, "unit", nullptr, QStringLiteral("pc")),
                 lineNumber(line, "rate", nullptr, 0),
                 lineNumber(line, "gst_rate", "gstRate", 18),
                 lineNumber(line, "amount", nullptr, 0),
                 lineNumber(line, "cgst", nullptr, 0),
                 lineNumber(line, "sgst", nullptr, 0),
                 lineNumber(line, "igst", nullptr, 0)})
                .finish();
            ++n;
        }
    });
}

QString DbService::nextInvoiceNo(const QString& businessId) {
    const QDate today = Platform::clock().now().date();
    const int startYear = today.month() <= 3 ? today.year() - 1 : today.year();
    const QString prefix = QStringLiteral("%1-%2/").arg(startYear % 100).arg((startYear + 1) % 100);
    const int prefixLen = static_cast<int>(prefix.size());  // ASCII: the same count SQLite's length() gives
    // Every number of the year lies in [prefix, prefix with '/' raised to '0').
    const QString upper = prefix.chopped(1) + QLatin1Char('0');

    // Sequence numbers of the same length order as text, and a longer one is
    // larger. So walk the lengths present, longest first; in each, seek the
    // year's highest number and read it (skipping any that is not a number),
    // until no shorter length can hold a larger value. Every step is an index
    // seek, so the cost stays flat however many invoices the books hold,
    // including the first days of a new year after a year of long numbers.
    qint64 best = 0;
    int bestDigits = 0;
    int groupLen = INT_MAX;
    for (int groups = 0; groups < 1000; ++groups) {
        QSqlQuery& lenQuery = run(QStringLiteral("nextInvoiceNo"),
                                  QStringLiteral("SELECT length(invoice_no) FROM invoices WHERE business_id = ? "
                                                 "AND length(invoice_no) < ? "
                                                 "ORDER BY length(invoice_no) DESC LIMIT 1"),
                                  {businessId, groupLen});
        const bool more = lenQuery.next();
        groupLen = more ? lenQuery.value(0).toInt() : 0;
        lenQuery.finish();
        if (!more || groupLen <= prefixLen || groupLen - prefixLen < bestDigits) break;

        QString below = upper;
        for (int guard = 0; guard < 100000; ++guard) {
            QSqlQuery& q = run(QStringLiteral("nextInvoiceNo"),
                               QStringLiteral("SELECT invoice_no FROM invoices WHERE business_id = ? "
                                              "AND length(invoice_no) = ? AND invoice_no >= ? AND invoice_no < ? "
                                              "ORDER BY invoice_no DESC LIMIT 1"),
                               {businessId, groupLen, prefix, below});
            std::optional<QString> found;
            if (q.next()) found = q.value(0).toString();
            q.finish();
            if (!found) break;
            const QString suffix = found->mid(prefixLen);
            bool ok = false;
            const qint64 value = (allAsciiDigits(suffix) && suffix.size() <= 18) ? suffix.toLongLong(&ok) : 0;
            if (ok) {
                if (value > best) {
                    best = value;
                    bestDigits = digitCount(value);
                }
                break;  // the highest number of this length is known
            }
            below = *found;  // not a number: look below it
        }
    }
    return prefix + QStringLiteral("%1").arg(best + 1, 4, 10, QLatin1Char('0'));
}

// ---- local accounts ---------------------------------------------------------------------------------

std::optional<LocalUser> DbService::getLocalUser(const QString& email) {
    const auto r = withEmail(rows(run(QStringLiteral("getLocalUser"),
                                      QStringLiteral("SELECT * FROM local_users ORDER BY rowid"))),
                             email);
    if (r.isEmpty()) return std::nullopt;
    return LocalUser::fromRow(r.first());
}

std::optional<LocalUser> DbService::getLatestLocalUser() {
    auto r = rows(run(QStringLiteral("getLatestLocalUser"),
                      QStringLiteral("SELECT * FROM local_users ORDER BY created_at DESC LIMIT 1")));
    if (r.isEmpty()) return std::nullopt;
    return LocalUser::fromRow(r.first());
}

int DbService::countLocalUsers() {
    QSqlQuery& q = run(QStringLiteral("countLocalUsers"), QStringLiteral("SELECT COUNT(*) FROM local_users"));
    const int n = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return n;
}

bool DbService::localUserExists(const QString& id) {
    QSqlQuery& q = run(QStringLiteral("localUserExists"),
                       QStringLiteral("SELECT 1 FROM local_users WHERE id = ? LIMIT 1"), {id});
    const bool found = q.next();
    q.finish();
    return found;
}

std::optional<LocalUser> DbService::authenticateLocalUser(const QString& email, const QString& password) {
    const auto list = withEmail(rows(run(QStringLiteral("authenticateLocalUser"),
                                         QStringLiteral("SELECT * FROM local_users ORDER BY rowid"))),
                                email);
    for (const Row& r : list) {
        LocalUser u = LocalUser::fromRow(r);
        if (!credential::verify(u.password, password)) continue;
        if (credential::needsUpgrade(u.password)) {
            u.password = credential::hash(password);
            run(QStringLiteral("authenticateLocalUser"),
                QStringLiteral("UPDATE local_users SET password = ? WHERE id = ?"), {u.password, u.id})
                .finish();
        }
        return u;
    }
    return std::nullopt;
}

void DbService::saveLocalUser(const LocalUser& user) {
    const auto existing = withEmail(rows(run(QStringLiteral("saveLocalUser"),
                                             QStringLiteral("SELECT rowid, email FROM local_users"))),
                                    user.email);
    if (existing.isEmpty()) {
        insertOrReplace(QStringLiteral("local_users"), user.toRow(), QStringLiteral("saveLocalUser"));
        return;
    }
    for (const Row& r : existing)
        run(QStringLiteral("saveLocalUser"),
            QStringLiteral("UPDATE local_users SET password = ?, name = ?, shop_name = ?, created_at = ? "
                           "WHERE rowid = ?"),
            {user.password, user.name, user.shopName, user.createdAt.toString(), r.value(QStringLiteral("rowid"))})
            .finish();
}

}  // namespace tijorix
