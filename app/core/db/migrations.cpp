#include "db/migrations.h"

#include "db/cloud_backup_log.h"
#include "db/sqlite_connection.h"
#include "foundation/log.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>

#include <iterator>

namespace tijorix::migrations {

namespace {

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

// A payment to a supplier is stored as an expense entry of category
// "supplier_payment", but it settles a payable: the purchase that raised it
// is already counted. From step 8 on the totals leave such entries out of
// expenses (sales and purchases are unchanged), and a change of an entry's
// category moves its share too.
#define TJX_COST_ROW(row) row ".type = 'expense' AND " row ".category IS NOT 'supplier_payment'"
#define TJX_ENTRY_NET_SHARE(row, sign)                                                                  \
    "UPDATE business_totals SET "                                                                       \
    "sales = sales " sign " (CASE WHEN " row ".type = 'sale' THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "expenses = expenses " sign " (CASE WHEN " TJX_COST_ROW(row) " THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "purchases = purchases " sign " (CASE WHEN " row ".type = 'purchase' THEN COALESCE(" row ".amount, 0) ELSE 0 END) " \
    "WHERE business_id = " row ".business_id;"

const char* const kEntryTotalsTriggerNames[] = {"totals_entries_replace", "totals_entries_insert",
                                                "totals_entries_delete", "totals_entries_update"};

const char* const kNetEntryTotalsTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS totals_entries_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE business_totals SET "
    "sales = sales - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'sale'), 0), "
    "expenses = expenses - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'expense' "
    "AND category IS NOT 'supplier_payment'), 0), "
    "purchases = purchases - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'purchase'), 0) "
    "WHERE business_id = (SELECT business_id FROM entries WHERE id = NEW.id); END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_insert AFTER INSERT ON entries BEGIN "
    TJX_TOTALS_ROW TJX_ENTRY_NET_SHARE("NEW", "+")
    " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_delete AFTER DELETE ON entries BEGIN "
    TJX_ENTRY_NET_SHARE("OLD", "-") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_update AFTER UPDATE OF business_id, type, amount, category ON "
    "entries BEGIN " TJX_ENTRY_NET_SHARE("OLD", "-") " " TJX_TOTALS_ROW TJX_ENTRY_NET_SHARE("NEW", "+") " END",
};

// The expenses of every business recomputed from its rows as step 8 counts
// them.
const char* const kNetExpensesRebuild =
    "UPDATE business_totals SET expenses = (SELECT COALESCE(SUM(amount), 0) FROM entries e "
    "WHERE e.business_id = business_totals.business_id AND " TJX_COST_ROW("e") ")";

#undef TJX_ENTRY_NET_SHARE
#undef TJX_COST_ROW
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

// Payments received that older versions stored from a spoken sentence as a
// sale of category "payments": money in, but no sale. From step 9 on the
// running sales and the sales by hour leave them out, and a change of an
// entry's category moves its share too.
#define TJX_SALE_ROW(row) row ".type = 'sale' AND " row ".category IS NOT 'payments'"
#define TJX_COST_ROW(row) row ".type = 'expense' AND " row ".category IS NOT 'supplier_payment'"
#define TJX_TOTALS_ROW                                                                                \
    "INSERT INTO business_totals (business_id) SELECT NEW.business_id WHERE NOT EXISTS "               \
    "(SELECT 1 FROM business_totals WHERE business_id = NEW.business_id); "
#define TJX_ENTRY_BOOK_SHARE(row, sign)                                                                 \
    "UPDATE business_totals SET "                                                                       \
    "sales = sales " sign " (CASE WHEN " TJX_SALE_ROW(row) " THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "expenses = expenses " sign " (CASE WHEN " TJX_COST_ROW(row) " THEN COALESCE(" row ".amount, 0) ELSE 0 END), " \
    "purchases = purchases " sign " (CASE WHEN " row ".type = 'purchase' THEN COALESCE(" row ".amount, 0) ELSE 0 END) " \
    "WHERE business_id = " row ".business_id;"
#define TJX_BOOK_SALE_TAKE(row)                                                                         \
    "UPDATE sales_by_hour SET total = total - " row ".amount, count = count - 1 WHERE " TJX_SALE_ROW(row) \
    " AND business_id = " row ".business_id AND hour = substr(" row ".created_at, 1, 13); "               \
    "DELETE FROM sales_by_hour WHERE count <= 0 AND business_id = " row ".business_id AND hour = substr(" row \
    ".created_at, 1, 13); "
#define TJX_BOOK_SALE_ADD(row)                                                                          \
    "INSERT INTO sales_by_hour (business_id, hour) SELECT " row ".business_id, substr(" row ".created_at, 1, 13) " \
    "WHERE " TJX_SALE_ROW(row) " AND NOT EXISTS (SELECT 1 FROM sales_by_hour WHERE business_id = " row   \
    ".business_id AND hour = substr(" row ".created_at, 1, 13)); "                                         \
    "UPDATE sales_by_hour SET total = total + " row ".amount, count = count + 1 WHERE " TJX_SALE_ROW(row) \
    " AND business_id = " row ".business_id AND hour = substr(" row ".created_at, 1, 13); "

const char* const kSalesByHourTriggerNames[] = {"totals_sales_replace", "totals_sales_insert",
                                                "totals_sales_delete", "totals_sales_update"};

const char* const kBookEntryTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS totals_entries_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE business_totals SET "
    "sales = sales - COALESCE((SELECT amount FROM entries e WHERE e.id = NEW.id AND " TJX_SALE_ROW("e") "), 0), "
    "expenses = expenses - COALESCE((SELECT amount FROM entries e WHERE e.id = NEW.id AND " TJX_COST_ROW("e") "), 0), "
    "purchases = purchases - COALESCE((SELECT amount FROM entries WHERE id = NEW.id AND type = 'purchase'), 0) "
    "WHERE business_id = (SELECT business_id FROM entries WHERE id = NEW.id); END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_insert AFTER INSERT ON entries BEGIN "
    TJX_TOTALS_ROW TJX_ENTRY_BOOK_SHARE("NEW", "+") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_delete AFTER DELETE ON entries BEGIN "
    TJX_ENTRY_BOOK_SHARE("OLD", "-") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_entries_update AFTER UPDATE OF business_id, type, amount, category ON "
    "entries BEGIN " TJX_ENTRY_BOOK_SHARE("OLD", "-") " " TJX_TOTALS_ROW TJX_ENTRY_BOOK_SHARE("NEW", "+") " END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE sales_by_hour SET total = total - (SELECT amount FROM entries WHERE id = NEW.id), count = count - 1 "
    "WHERE (business_id, hour) = (SELECT business_id, substr(created_at, 1, 13) FROM entries e WHERE e.id = NEW.id "
    "AND " TJX_SALE_ROW("e") "); "
    "DELETE FROM sales_by_hour WHERE count <= 0 AND (business_id, hour) = (SELECT business_id, "
    "substr(created_at, 1, 13) FROM entries e WHERE e.id = NEW.id AND " TJX_SALE_ROW("e") "); END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_insert AFTER INSERT ON entries BEGIN " TJX_BOOK_SALE_ADD("NEW") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_delete AFTER DELETE ON entries BEGIN " TJX_BOOK_SALE_TAKE("OLD") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_sales_update AFTER UPDATE OF business_id, type, amount, created_at, "
    "category ON entries BEGIN " TJX_BOOK_SALE_TAKE("OLD") TJX_BOOK_SALE_ADD("NEW") "END",
};

// The sales of every business and its sales by hour recomputed from the
// rows as step 9 counts them.
const char* const kBookSalesRebuild[] = {
    "UPDATE business_totals SET sales = (SELECT COALESCE(SUM(amount), 0) FROM entries e "
    "WHERE e.business_id = business_totals.business_id AND " TJX_SALE_ROW("e") ")",
    "DELETE FROM sales_by_hour",
    "INSERT INTO sales_by_hour (business_id, hour, total, count) SELECT business_id, substr(created_at, 1, 13), "
    "SUM(amount), COUNT(*) FROM entries e WHERE " TJX_SALE_ROW("e") " GROUP BY 1, 2",
};

// Each business's entries per local day and kind, kept the same way, for the
// figures of today, this month and last month: a span of days is at most a
// few rows per day whatever the number of entries in it. The kinds are the
// entry types, except that a payment received stored by an older version as
// a sale of category "payments" counts as a payment received, and a payment
// to a supplier (an expense of category "supplier_payment") is left out.
const char* const kEntriesByDayTable =
    "CREATE TABLE IF NOT EXISTS entries_by_day (business_id TEXT NOT NULL, day TEXT NOT NULL, kind TEXT NOT "
    "NULL, total REAL NOT NULL DEFAULT 0, count INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (business_id, day, kind))";

#define TJX_DAY_KIND(row) \
    "(CASE WHEN " row ".type = 'sale' AND " row ".category IS 'payments' THEN 'paymentReceived' ELSE " row ".type END)"
#define TJX_DAY_COUNTED(row) "NOT (" row ".type = 'expense' AND " row ".category IS 'supplier_payment')"
#define TJX_DAY_KEY(row) \
    "business_id = " row ".business_id AND day = substr(" row ".created_at, 1, 10) AND kind = " TJX_DAY_KIND(row)
#define TJX_DAY_TAKE(row)                                                                               \
    "UPDATE entries_by_day SET total = total - COALESCE(" row ".amount, 0), count = count - 1 WHERE "     \
    TJX_DAY_COUNTED(row) " AND " TJX_DAY_KEY(row) "; "                                                  \
    "DELETE FROM entries_by_day WHERE count <= 0 AND " TJX_DAY_KEY(row) "; "
#define TJX_DAY_ADD(row)                                                                                \
    "INSERT INTO entries_by_day (business_id, day, kind) SELECT " row ".business_id, substr(" row        \
    ".created_at, 1, 10), " TJX_DAY_KIND(row) " WHERE " TJX_DAY_COUNTED(row) " AND NOT EXISTS (SELECT 1 " \
    "FROM entries_by_day WHERE " TJX_DAY_KEY(row) "); "                                                 \
    "UPDATE entries_by_day SET total = total + COALESCE(" row ".amount, 0), count = count + 1 WHERE "     \
    TJX_DAY_COUNTED(row) " AND " TJX_DAY_KEY(row) "; "
#define TJX_DAY_OF_ID                                                                                   \
    "(SELECT e.business_id, substr(e.created_at, 1, 10), " TJX_DAY_KIND("e") " FROM entries e WHERE e.id = " \
    "NEW.id AND " TJX_DAY_COUNTED("e") ")"

const char* const kEntriesByDayTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS totals_days_replace BEFORE INSERT ON entries BEGIN "
    "UPDATE entries_by_day SET total = total - (SELECT amount FROM entries WHERE id = NEW.id), count = count - 1 "
    "WHERE (business_id, day, kind) = " TJX_DAY_OF_ID "; "
    "DELETE FROM entries_by_day WHERE count <= 0 AND (business_id, day, kind) = " TJX_DAY_OF_ID "; END",
    "CREATE TRIGGER IF NOT EXISTS totals_days_insert AFTER INSERT ON entries BEGIN " TJX_DAY_ADD("NEW") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_days_delete AFTER DELETE ON entries BEGIN " TJX_DAY_TAKE("OLD") "END",
    "CREATE TRIGGER IF NOT EXISTS totals_days_update AFTER UPDATE OF business_id, type, amount, category, "
    "created_at ON entries BEGIN " TJX_DAY_TAKE("OLD") TJX_DAY_ADD("NEW") "END",
};

const char* const kEntriesByDayRebuild[] = {
    "DELETE FROM entries_by_day",
    "INSERT INTO entries_by_day (business_id, day, kind, total, count) SELECT business_id, substr(created_at, 1, "
    "10), " TJX_DAY_KIND("e") ", SUM(amount), COUNT(*) FROM entries e WHERE " TJX_DAY_COUNTED("e") " GROUP BY 1, 2, 3",
};

#undef TJX_DAY_OF_ID
#undef TJX_DAY_ADD
#undef TJX_DAY_TAKE
#undef TJX_DAY_KEY
#undef TJX_DAY_COUNTED
#undef TJX_DAY_KIND

#undef TJX_BOOK_SALE_TAKE
#undef TJX_BOOK_SALE_ADD
#undef TJX_ENTRY_BOOK_SHARE
#undef TJX_TOTALS_ROW
#undef TJX_COST_ROW
#undef TJX_SALE_ROW
#undef TJX_INVOICE_SHARE

// Write counters of the lists the app keeps in memory: a trigger on every
// insert, update and delete of customers, suppliers and items.
const char* const kListVersionsTable =
    "CREATE TABLE IF NOT EXISTS list_versions (name TEXT PRIMARY KEY, version INTEGER NOT NULL DEFAULT 0)";
const char* const kVersionedLists[] = {"customers", "suppliers", "items"};
const char* const kCountedHistory[] = {"entries", "invoices"};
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

const QString kMigrate = QStringLiteral("Migrate");

// The financial year and sequence of an invoice number, in SQL so that
// every writer's rows get them: "25-26/0013" is year 25, sequence 13. The
// year part is the start year mod 100 and the next year mod 100, each in
// decimal without leading zeros ("0-1/", "9-10/", "99-0/"); the sequence is 1
// to 18 ASCII digits, compared as a number ("00015" is 15). Any other number
// ("INV-001", "25-26/ABC", "X25-26/0040") gets NULLs and is never counted.
#define TJX_NO "invoice_no"
#define TJX_SLASH "instr(" TJX_NO ", '/')"
#define TJX_DASH "instr(" TJX_NO ", '-')"
#define TJX_START "substr(" TJX_NO ", 1, " TJX_DASH " - 1)"
#define TJX_END "substr(" TJX_NO ", " TJX_DASH " + 1, " TJX_SLASH " - " TJX_DASH " - 1)"
#define TJX_SEQ "substr(" TJX_NO ", " TJX_SLASH " + 1)"
#define TJX_VALID                                                                                             \
    "(" TJX_SLASH " > 0 AND " TJX_DASH " > 0 AND " TJX_DASH " < " TJX_SLASH " AND (" TJX_START                 \
    " GLOB '[0-9]' OR " TJX_START " GLOB '[1-9][0-9]') AND (" TJX_END " GLOB '[0-9]' OR " TJX_END              \
    " GLOB '[1-9][0-9]') AND CAST(" TJX_END " AS INTEGER) = (CAST(" TJX_START " AS INTEGER) + 1) % 100 AND "   \
    TJX_SEQ " <> '' AND " TJX_SEQ " NOT GLOB '*[^0-9]*' AND length(" TJX_SEQ ") <= 18)"
#define TJX_SET_SEQUENCE                                                                                      \
    "UPDATE invoices SET number_year = CASE WHEN " TJX_VALID " THEN CAST(" TJX_START " AS INTEGER) END, "     \
    "number_seq = CASE WHEN " TJX_VALID " THEN CAST(" TJX_SEQ " AS INTEGER) END"

const char* const kInvoiceSequenceFill = TJX_SET_SEQUENCE;
const char* const kInvoiceSequenceTriggers[] = {
    "CREATE TRIGGER IF NOT EXISTS invoices_sequence_insert AFTER INSERT ON invoices BEGIN " TJX_SET_SEQUENCE
    " WHERE rowid = NEW.rowid; END",
    "CREATE TRIGGER IF NOT EXISTS invoices_sequence_update AFTER UPDATE OF invoice_no ON invoices BEGIN "
    TJX_SET_SEQUENCE " WHERE rowid = NEW.rowid; END",
};

#undef TJX_SET_SEQUENCE
#undef TJX_VALID
#undef TJX_SEQ
#undef TJX_END
#undef TJX_START
#undef TJX_DASH
#undef TJX_SLASH
#undef TJX_NO

const char* const kInvoiceSequenceIndex =
    "CREATE INDEX IF NOT EXISTS idx_invoices_sequence ON invoices(business_id, number_year, number_seq)";
const char* const kInvoiceNumberUniqueIndex =
    "CREATE UNIQUE INDEX IF NOT EXISTS idx_invoices_number_unique ON invoices(business_id, invoice_no)";
// Only in a file that held duplicate numbers when it took step 5.
const char* const kInvoiceNumberIndex =
    "CREATE INDEX IF NOT EXISTS idx_invoices_number ON invoices(business_id, invoice_no)";
const char* const kInvoiceNumberClashTrigger =
    "CREATE TRIGGER IF NOT EXISTS invoices_number_clash BEFORE INSERT ON invoices "
    "WHEN EXISTS (SELECT 1 FROM invoices WHERE business_id = NEW.business_id AND invoice_no = NEW.invoice_no "
    "AND id <> NEW.id) "
    // A re-save that keeps the invoice's own number adds no duplicate (in a
    // file that held duplicates before, either of a pair may be re-saved).
    "AND NOT EXISTS (SELECT 1 FROM invoices WHERE id = NEW.id AND business_id = NEW.business_id "
    "AND invoice_no = NEW.invoice_no) "
    "BEGIN SELECT RAISE(ABORT, 'invoice number already used: another invoice of this business has it'); END";

// A write counter per table in list_versions, raised by a trigger on every
// insert, update and delete, whoever writes.
void countWrites(SqliteConnection& conn, const char* const* first, const char* const* last) {
    conn.exec(kMigrate, QString::fromLatin1(kListVersionsTable));
    for (auto it = first; it != last; ++it) {
        const QString table = QString::fromLatin1(*it);
        conn.exec(kMigrate, QStringLiteral("INSERT OR IGNORE INTO list_versions (name) VALUES ('%1')").arg(table));
        // Lists written while counting was off count as changed.
        conn.exec(kMigrate, QStringLiteral("UPDATE list_versions SET version = version + 1 WHERE name = '%1'").arg(table));
        for (const char* w : kVersionedWrites)
            conn.exec(kMigrate, QStringLiteral("CREATE TRIGGER IF NOT EXISTS versions_%1_%2 AFTER %3 ON %1 BEGIN "
                                               "UPDATE list_versions SET version = version + 1 WHERE name = '%1'; END")
                                    .arg(table, QLatin1String(w), QString::fromLatin1(w).toUpper()));
    }
}

void execAll(SqliteConnection& conn, const char* const* first, const char* const* last) {
    for (auto it = first; it != last; ++it) conn.exec(kMigrate, QString::fromLatin1(*it));
}

// Step 2: the record tables as the app has always read them.
void recordTables(SqliteConnection& conn) { ensureTables(conn); }

// Step 3: what is derived from the rows. Every statement is idempotent, so a
// file that gained some of it before it was numbered takes the step too.
void derivedTables(SqliteConnection& conn) {
    execAll(conn, std::begin(kIndexStatements), std::end(kIndexStatements));
    // The figures once summed over this index come from the running totals.
    conn.exec(kMigrate, QStringLiteral("DROP INDEX IF EXISTS idx_entries_business_type"));

    conn.exec(kMigrate, QString::fromLatin1(kTotalsTable));
    conn.exec(kMigrate, QString::fromLatin1(kSalesByHourTable));
    execAll(conn, std::begin(kTotalsTriggers), std::end(kTotalsTriggers));
    execAll(conn, std::begin(kSalesByHourTriggers), std::end(kSalesByHourTriggers));
    execAll(conn, std::begin(kTotalsRebuild), std::end(kTotalsRebuild));

    countWrites(conn, std::begin(kVersionedLists), std::end(kVersionedLists));
}

// Step 4: the recent entries and invoices are counted too, so a list that
// nobody wrote is never read again.
void entryAndInvoiceCounters(SqliteConnection& conn) {
    countWrites(conn, std::begin(kCountedHistory), std::end(kCountedHistory));
}

// Step 5: each invoice's financial year and sequence as integers beside its
// number's text, filled from the numbers already stored and kept by triggers
// on every insert and change of a number, whoever writes (a number that names
// none, such as "INV-001", keeps NULLs and is never counted), with an index
// that makes the year's highest number one seek.
//
// Invoice numbers are unique per business: a unique index, and a trigger
// that refuses an insert (a replace by id too) whose number another invoice
// of the business already has, so a clash is an error, never a replacement
// of the other invoice. A file that already holds duplicate numbers still
// opens: it gets a plain index instead, the duplicates stay as they are and
// are reported (DbService::duplicateInvoiceNumbers); new clashes are refused
// all the same.
void invoiceSequences(SqliteConnection& conn) {
    for (const char* column : {"number_year", "number_seq"})
        if (!hasColumn(conn, "invoices", column))
            conn.exec(kMigrate, QStringLiteral("ALTER TABLE invoices ADD COLUMN %1 INTEGER").arg(QLatin1String(column)));
    conn.clearStatements();
    conn.exec(kMigrate, QString::fromLatin1(kInvoiceSequenceFill));
    execAll(conn, std::begin(kInvoiceSequenceTriggers), std::end(kInvoiceSequenceTriggers));

    conn.exec(kMigrate, QString::fromLatin1(kInvoiceSequenceIndex));
    // The numbers of the year were once found through this index.
    conn.exec(kMigrate, QStringLiteral("DROP INDEX IF EXISTS idx_invoices_business_number"));

    bool unique = true;
    try {
        conn.transaction([&] { conn.exec(kMigrate, QString::fromLatin1(kInvoiceNumberUniqueIndex)); });
    } catch (const DbError& e) {
        if (!e.sqliteMessage().contains(QLatin1String("UNIQUE constraint failed"))) throw;
        unique = false;
        debugLog(QStringLiteral("Invoice numbers are not unique in this file; they are kept as they are and the "
                                "unique index is left out"));
    }
    if (!unique) conn.exec(kMigrate, QString::fromLatin1(kInvoiceNumberIndex));
    conn.exec(kMigrate, QString::fromLatin1(kInvoiceNumberClashTrigger));
}

// Step 6: the place of supply chosen on each bill, kept with the invoice
// (NULL for invoices stored before: their documents derive it).
void invoicePlaceOfSupply(SqliteConnection& conn) {
    if (!hasColumn(conn, "invoices", "place_of_supply"))
        conn.exec(kMigrate, QStringLiteral("ALTER TABLE invoices ADD COLUMN place_of_supply TEXT"));
    conn.clearStatements();
}

// Step 7: an optional barcode per item (the code a scanner types at the
// counter). Rows of older files have none.
void itemBarcodes(SqliteConnection& conn) {
    if (!hasColumn(conn, "items", "barcode"))
        conn.exec(kMigrate, QStringLiteral("ALTER TABLE items ADD COLUMN barcode TEXT"));
    conn.clearStatements();
}

// Step 8: payments to suppliers leave the expenses. The triggers that keep
// the entries' share of the running totals are replaced by ones that skip
// entries of category "supplier_payment", and the stored expenses are
// recomputed from the rows.
void supplierPaymentsNotExpenses(SqliteConnection& conn) {
    for (const char* name : kEntryTotalsTriggerNames)
        conn.exec(kMigrate, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(name)));
    execAll(conn, std::begin(kNetEntryTotalsTriggers), std::end(kNetEntryTotalsTriggers));
    conn.exec(kMigrate, QString::fromLatin1(kNetExpensesRebuild));
}

// Step 9: payments received stored by older versions as sales of category
// "payments" leave the sales. The entries' triggers of the running totals and
// of the sales by hour are replaced by ones that skip them, and both are
// recomputed from the rows.
void spokenPaymentsNotSales(SqliteConnection& conn) {
    for (const char* name : kEntryTotalsTriggerNames)
        conn.exec(kMigrate, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(name)));
    for (const char* name : kSalesByHourTriggerNames)
        conn.exec(kMigrate, QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(name)));
    execAll(conn, std::begin(kBookEntryTriggers), std::end(kBookEntryTriggers));
    execAll(conn, std::begin(kBookSalesRebuild), std::end(kBookSalesRebuild));
}

// Step 10: the entries per day and kind (entries_by_day), kept by triggers
// and built from the rows.
void entriesByDay(SqliteConnection& conn) {
    conn.exec(kMigrate, QString::fromLatin1(kEntriesByDayTable));
    execAll(conn, std::begin(kEntriesByDayTriggers), std::end(kEntriesByDayTriggers));
    execAll(conn, std::begin(kEntriesByDayRebuild), std::end(kEntriesByDayRebuild));
}

// Step 11: the shop's city, PIN code and FSSAI licence number (nullable:
// rows of older files have none until the owner fills them in).
void businessLocationAndLicence(SqliteConnection& conn) {
    for (const char* column : {"city", "pin_code", "fssai_no"})
        if (!hasColumn(conn, "businesses", column))
            conn.exec(kMigrate, QStringLiteral("ALTER TABLE businesses ADD COLUMN %1 TEXT").arg(QLatin1String(column)));
    conn.clearStatements();
}

// Step 12: the records of the sector counters, per business. Lists that
// show newest first are read in descending rowid order; nested lists (a
// ticket's dishes, a prescription's medicines, a job's parts) are JSON text.
const char* const kSectorTables[] = {
    "CREATE TABLE IF NOT EXISTS restaurant_tables (business_id TEXT NOT NULL, table_id TEXT NOT NULL, "
    "active_orders TEXT NOT NULL DEFAULT '[]', PRIMARY KEY (business_id, table_id))",
    "CREATE TABLE IF NOT EXISTS kot_tickets (business_id TEXT NOT NULL, id TEXT NOT NULL, table_id TEXT NOT NULL, "
    "captain TEXT NOT NULL, items TEXT NOT NULL DEFAULT '[]', status TEXT NOT NULL DEFAULT 'pending', notes TEXT, "
    "created_at TEXT NOT NULL, invoice_id TEXT, PRIMARY KEY (business_id, id))",
    "CREATE TABLE IF NOT EXISTS medicine_batches (business_id TEXT NOT NULL, id TEXT NOT NULL, name TEXT NOT NULL, "
    "salt TEXT NOT NULL DEFAULT '', batch_no TEXT NOT NULL DEFAULT '', expiry TEXT NOT NULL, strip_mrp REAL NOT NULL "
    "DEFAULT 0, stock INTEGER NOT NULL DEFAULT 0 CHECK (stock >= 0), strip_size INTEGER NOT NULL DEFAULT 1, "
    "schedule_h INTEGER NOT NULL DEFAULT 0, loose_tablets INTEGER NOT NULL DEFAULT 0 CHECK (loose_tablets >= 0), "
    "PRIMARY KEY (business_id, id))",
    "CREATE TABLE IF NOT EXISTS schedule_h_register (business_id TEXT NOT NULL, medicine_name TEXT NOT NULL, "
    "batch_no TEXT NOT NULL, patient_name TEXT NOT NULL, doctor_name TEXT NOT NULL, doctor_reg_no TEXT NOT NULL, "
    "quantity INTEGER NOT NULL, time TEXT NOT NULL, invoice_id TEXT)",
    "CREATE TABLE IF NOT EXISTS opd_patients (business_id TEXT NOT NULL, uhid TEXT NOT NULL, name TEXT NOT NULL, "
    "age INTEGER NOT NULL DEFAULT 0, gender TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', blood_group "
    "TEXT, department TEXT NOT NULL DEFAULT '', complaint TEXT NOT NULL DEFAULT '', bp TEXT, pulse INTEGER, "
    "temperature REAL, spo2 INTEGER, weight REAL, token INTEGER NOT NULL DEFAULT 0, status TEXT NOT NULL, "
    "fee_invoice_id TEXT, PRIMARY KEY (business_id, uhid))",
    "CREATE TABLE IF NOT EXISTS clinic_doctors (business_id TEXT NOT NULL, name TEXT NOT NULL, department TEXT NOT "
    "NULL DEFAULT '', PRIMARY KEY (business_id, name))",
    "CREATE TABLE IF NOT EXISTS prescriptions (business_id TEXT NOT NULL, uhid TEXT NOT NULL, patient_name TEXT NOT "
    "NULL, doctor TEXT NOT NULL, diagnosis TEXT NOT NULL DEFAULT '', medicines TEXT NOT NULL DEFAULT '[]', lab_tests "
    "TEXT NOT NULL DEFAULT '[]', advice TEXT NOT NULL DEFAULT '', created_at TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS hospital_beds (business_id TEXT NOT NULL, bed_no TEXT NOT NULL, ward TEXT NOT NULL, "
    "status TEXT NOT NULL DEFAULT 'available', daily_rate REAL NOT NULL DEFAULT 0, patient_name TEXT, patient_uhid "
    "TEXT, PRIMARY KEY (business_id, bed_no))",
    "CREATE TABLE IF NOT EXISTS job_cards (business_id TEXT NOT NULL, id TEXT NOT NULL, customer_name TEXT NOT NULL, "
    "phone TEXT NOT NULL DEFAULT '', vehicle TEXT NOT NULL DEFAULT '', service TEXT NOT NULL DEFAULT '', technician "
    "TEXT NOT NULL DEFAULT '', status TEXT NOT NULL DEFAULT 'received', parts_cost REAL NOT NULL DEFAULT 0, "
    "labor_cost REAL NOT NULL DEFAULT 0, total REAL NOT NULL DEFAULT 0, complaint TEXT NOT NULL DEFAULT '', parts "
    "TEXT NOT NULL DEFAULT '[]', invoice_id TEXT, PRIMARY KEY (business_id, id))",
    "CREATE INDEX IF NOT EXISTS idx_schedule_h_business ON schedule_h_register(business_id)",
    "CREATE INDEX IF NOT EXISTS idx_prescriptions_business ON prescriptions(business_id)",
};

// The tables above share one write counter, "sector_records".
const char* const kSectorCountedTables[] = {"restaurant_tables", "kot_tickets",    "medicine_batches",
                                            "schedule_h_register", "opd_patients", "clinic_doctors",
                                            "prescriptions",     "hospital_beds", "job_cards"};

void sectorRecords(SqliteConnection& conn) {
    execAll(conn, std::begin(kSectorTables), std::end(kSectorTables));
    conn.exec(kMigrate, QString::fromLatin1(kListVersionsTable));
    conn.exec(kMigrate, QStringLiteral("INSERT OR IGNORE INTO list_versions (name) VALUES ('sector_records')"));
    for (const char* table : kSectorCountedTables)
        for (const char* w : kVersionedWrites)
            conn.exec(kMigrate, QStringLiteral("CREATE TRIGGER IF NOT EXISTS versions_%1_%2 AFTER %3 ON %1 BEGIN "
                                               "UPDATE list_versions SET version = version + 1 WHERE name = "
                                               "'sector_records'; END")
                                    .arg(QLatin1String(table), QLatin1String(w), QString::fromLatin1(w).toUpper()));
}

// Step 13: the role of each local account ("owner", "staff", "ca") and, for
// staff and CA logins, the business they open. Accounts stored before are
// owners.
void localUserRoles(SqliteConnection& conn) {
    if (!hasColumn(conn, "local_users", "role"))
        conn.exec(kMigrate, QStringLiteral("ALTER TABLE local_users ADD COLUMN role TEXT NOT NULL DEFAULT 'owner'"));
    if (!hasColumn(conn, "local_users", "business_id"))
        conn.exec(kMigrate, QStringLiteral("ALTER TABLE local_users ADD COLUMN business_id TEXT"));
    conn.clearStatements();
}

struct Step {
    int version;
    void (*apply)(SqliteConnection&);
};

// The steps in order; the last one's number is kLatestVersion.
constexpr Step kSteps[] = {
    {2, recordTables},
    {3, derivedTables},
    {4, entryAndInvoiceCounters},
    {5, invoiceSequences},
    {6, invoicePlaceOfSupply},
    {7, itemBarcodes},
    {8, supplierPaymentsNotExpenses},
    {9, spokenPaymentsNotSales},
    {10, entriesByDay},
    {11, businessLocationAndLicence},
    {12, sectorRecords},
    {13, localUserRoles},
    {14, CloudBackupLog::createLog},
    {15, CloudBackupLog::addSectorRecords},
};
static_assert(std::size(kSteps) > 0);

}  // namespace

bool hasColumn(SqliteConnection& conn, const char* table, std::string_view column) {
    Query q = conn.query(kMigrate, std::string("PRAGMA table_info(") + table + ")");
    while (q.next())
        if (q.utf8(1) == column) return true;
    return false;
}

QString copyBeforeMigratingPath(const QString& dbPath, int toVersion) {
    return dbPath + QStringLiteral(".before-v") + QString::number(toVersion);
}

void keepCopyBeforeMigrating(SqliteConnection& conn, int toVersion) {
    // A new file holds nothing to keep.
    if (conn.scalar(kMigrate, QStringLiteral("SELECT COUNT(*) FROM sqlite_master")) == 0) return;
    const QString copy = copyBeforeMigratingPath(conn.path(), toVersion);
    if (QFileInfo::exists(copy)) return;  // kept on an earlier try: that one is the file before any step
    // Built under a temporary name and renamed, so the copy is whole or absent.
    const QString part = copy + QStringLiteral(".part");
    QFile::remove(part);
    QString quoted = part;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    conn.exec(kMigrate, QStringLiteral("VACUUM INTO '") + quoted + QLatin1Char('\''));
    PrivateFiles::restrictFile(part);
    if (!QFile::rename(part, copy)) {
        QFile::remove(part);
        conn.fail(kMigrate, QStringLiteral("cannot keep a copy of the file before updating it: ") + copy);
    }
    debugLog(QStringLiteral("Migrate: kept a copy of the file before updating it: ") + copy);
}

int version(SqliteConnection& conn) {
    return static_cast<int>(conn.scalar(QStringLiteral("Open"), QStringLiteral("PRAGMA user_version")));
}

bool hasUniqueInvoiceNumbers(SqliteConnection& conn) {
    Query q = conn.query(QStringLiteral("Open"),
                         "SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'idx_invoices_number_unique'");
    return q.next();
}

void refuseNewer(SqliteConnection& conn) {
    const int v = version(conn);
    if (v > kLatestVersion)
        conn.fail(QStringLiteral("Open"),
                  QStringLiteral("the file was made by a newer version of Tijorix (schema %1; this version knows "
                                 "up to %2)")
                      .arg(v)
                      .arg(kLatestVersion));
}

void migrate(SqliteConnection& conn) {
    static_assert(kSteps[std::size(kSteps) - 1].version == kLatestVersion);
    refuseNewer(conn);
    const int from = version(conn);
    if (from == kLatestVersion) return;
    keepCopyBeforeMigrating(conn, kLatestVersion);
    for (const Step& step : kSteps) {
        if (step.version <= from) continue;
        conn.transaction([&] {
            step.apply(conn);
            conn.exec(kMigrate, QStringLiteral("PRAGMA user_version = %1").arg(step.version));
        });
    }
    conn.clearStatements();
}

void ensureTables(SqliteConnection& conn) {
    // Files made before local accounts existed gain the table; a file made by
    // a partial early version gains any other missing table too.
    execAll(conn, std::begin(kCreateStatements), std::end(kCreateStatements));
    ensureSectorColumn(conn);
}

void ensureSectorColumn(SqliteConnection& conn) {
    const QString alter = QStringLiteral("ALTER TABLE businesses ADD COLUMN sector TEXT DEFAULT 'retail'");
    try {
        bool found = false;
        {
            Query q = conn.query(kMigrate, "PRAGMA table_info(businesses)");
            while (q.next())
                if (q.utf8(1) == "sector") found = true;
        }
        if (found) return;
        conn.exec(kMigrate, alter);
        conn.clearStatements();
        debugLog(QStringLiteral("Successfully added missing column sector to businesses table"));
        return;
    } catch (const DbError& e) {
        debugLog(QStringLiteral("Error verifying sector column via PRAGMA: ") + e.sqliteMessage());
    }
    try {
        conn.exec(kMigrate, alter);  // this repair never fails
    } catch (const DbError&) {
    }
    conn.clearStatements();
}

}  // namespace tijorix::migrations
