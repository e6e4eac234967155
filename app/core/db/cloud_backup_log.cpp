/*
 * Works out which records the cloud has not confirmed yet and hands them out as documents. kTables
 * drives both halves: the schema steps build columns, indexes and triggers from it that number the
 * changes, and nextBatch reads the rows that lie past the saved mark. A caller takes a batch,
 * sends it, calls markSent for what was confirmed and asks again until the batch is empty. Marks
 * wait in pending_ until flush writes them. Deletions have a log and a mark of their own and go
 * before the rows.
 */
#include "db/cloud_backup_log.h"

#include "db/migrations.h"
#include "db/sqlite_connection.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>

namespace tijorix {

namespace {

const QString kOp = QStringLiteral("Cloud backup");
// The mark name of the deletion log. No table may use it as its collection, because marks of both
// kinds share cloud_backup_marks and would overwrite each other.
const QString kDeletions = QStringLiteral("_deletions");

using FieldReader = QList<CloudField> (*)(const Query& q, const QString& now);

// One backed-up table: its collection in the cloud, the column naming the
// business, the columns read (the key first) and how a row becomes fields.
// The key orders the rows of one change and names the document; the
// records of the sector counters are keyed within their business only
// (table "T1", doctor "Dr. Rao"), so their documents are named business id +
// "_" + key. Each table's writes count on one of the list counters.
struct Table {
    const char* table;
    // May differ from the local name, as "entries" goes to "ledger_entries". Marks and logged
    // deletions are stored under this name, so changing it makes the whole table count as unsent.
    const char* collection;
    const char* businessColumn;
    // Must not hold an expression with a comma in it: nextBatch counts the commas to find the
    // column that follows the list.
    const char* columns;
    FieldReader fields;
    // Has to be the first name in columns, since nextBatch takes column 0 as the key and
    // pendingWhere compares this column with the key kept in the mark.
    const char* key = "id";
    bool keyedInBusiness = false;
    const char* counter = nullptr;  // the list counter its writes raise; the table's name when none
    int step = 14;                  // the schema step that added it to the backup
};

// The number is the position in the table's columns text, counted from 0. A name put into the
// middle of that text shifts each later number in the table's reader.
CloudField s(const char* name, const Query& q, int col) { return CloudField::str(QLatin1String(name), q.text(col)); }
CloudField d(const char* name, const Query& q, int col) { return CloudField::num(QLatin1String(name), q.real(col)); }

// The order here is the sending order: nextBatch moves on to a table only when the ones above it
// have nothing waiting. Marks are found by collection name, so moving a line does not lose what
// was already confirmed.
const Table kTables[] = {
    {"businesses", "businesses", "id", "id, name, owner_id, gstin, phone, address, state_code",
     [](const Query& q, const QString& now) -> QList<CloudField> {
         // updatedAt is the time passed in for the batch, not a column of the row.
         return {s("id", q, 0),      s("name", q, 1),      s("ownerId", q, 2),
                 s("gstin", q, 3),   s("phone", q, 4),     s("address", q, 5),
                 s("stateCode", q, 6), CloudField::str(QStringLiteral("updatedAt"), now)};
     }},
    {"items", "items", "business_id", "id, business_id, name, hsn, rate, purchase_rate, stock, unit, gst_rate",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),    s("businessId", q, 1), s("name", q, 2),  s("hsn", q, 3),    d("rate", q, 4),
                 d("purchaseRate", q, 5), d("stock", q, 6), s("unit", q, 7), d("gstRate", q, 8)};
     }},
    {"customers", "customers", "business_id", "id, business_id, name, phone, balance",
     [](const Query& q, const QString& now) -> QList<CloudField> {
         return {s("id", q, 0), s("businessId", q, 1), s("name", q, 2), s("phone", q, 3), d("balance", q, 4),
                 CloudField::str(QStringLiteral("updatedAt"), now)};
     }},
    {"suppliers", "suppliers", "business_id", "id, business_id, name, phone, gstin, address, balance",
     [](const Query& q, const QString& now) -> QList<CloudField> {
         return {s("id", q, 0),    s("businessId", q, 1), s("name", q, 2),   s("phone", q, 3),
                 s("gstin", q, 4), s("address", q, 5),    d("balance", q, 6),
                 CloudField::str(QStringLiteral("updatedAt"), now)};
     }},
    {"entries", "ledger_entries", "business_id",
     "id, business_id, type, amount, description, category, payment_mode, created_at, customer_id, supplier_id, "
     "source, voucher_no",
     [](const Query& q, const QString&) -> QList<CloudField> {
         // An empty category goes up as "general"; the row in the books is left as it is.
         QString category = q.text(5);
         if (category.isEmpty()) category = QStringLiteral("general");
         return {s("id", q, 0),           s("businessId", q, 1),
                 s("type", q, 2),         d("amount", q, 3),
                 s("description", q, 4),  CloudField::str(QStringLiteral("category"), category),
                 s("paymentMode", q, 6),  s("createdAt", q, 7),
                 s("customerId", q, 8),   s("supplierId", q, 9),
                 s("source", q, 10),      s("voucherNo", q, 11)};
     }},
    {"invoices", "invoices", "business_id",
     "id, business_id, invoice_no, customer_id, customer_name, customer_gstin, customer_phone, invoice_date, "
     "due_date, subtotal, cgst, sgst, igst, total, status, invoice_type, notes, created_at, place_of_supply",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),           s("businessId", q, 1),    s("invoiceNo", q, 2),    s("customerId", q, 3),
                 s("customerName", q, 4), s("customerGstin", q, 5), s("customerPhone", q, 6), s("invoiceDate", q, 7),
                 s("dueDate", q, 8),      d("subtotal", q, 9),      d("cgst", q, 10),        d("sgst", q, 11),
                 d("igst", q, 12),        d("total", q, 13),        s("status", q, 14),      s("invoiceType", q, 15),
                 s("notes", q, 16),       s("createdAt", q, 17),    s("placeOfSupply", q, 18)};
     }},
    {"invoice_items", "invoice_items", "business_id",
     "id, business_id, invoice_id, item_name, hsn, qty, unit, rate, gst_rate, amount, cgst, sgst, igst",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),      s("businessId", q, 1), s("invoiceId", q, 2), s("itemName", q, 3),
                 s("hsn", q, 4),     d("qty", q, 5),        s("unit", q, 6),      d("rate", q, 7),
                 d("gstRate", q, 8), d("amount", q, 9),     d("cgst", q, 10),     d("sgst", q, 11),
                 d("igst", q, 12)};
     }},
    // The sector counters' records (added to the backup by step 15).
    {"restaurant_tables", "restaurant_tables", "business_id", "table_id, business_id, active_orders",
     [](const Query& q, const QString& now) -> QList<CloudField> {
         return {s("tableId", q, 0), s("businessId", q, 1), s("activeOrders", q, 2),
                 CloudField::str(QStringLiteral("updatedAt"), now)};
     },
     "table_id", true, "sector_records", 15},
    {"kot_tickets", "kot_tickets", "business_id",
     "id, business_id, table_id, captain, items, status, notes, created_at, invoice_id",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),     s("businessId", q, 1), s("tableId", q, 2),   s("captain", q, 3),
                 s("items", q, 4),  s("status", q, 5),     s("notes", q, 6),     s("createdAt", q, 7),
                 s("invoiceId", q, 8)};
     },
     "id", true, "sector_records", 15},
    {"medicine_batches", "medicine_batches", "business_id",
     "id, business_id, name, salt, batch_no, expiry, strip_mrp, stock, strip_size, schedule_h, loose_tablets",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),        s("businessId", q, 1), s("name", q, 2),       s("salt", q, 3),
                 s("batchNo", q, 4),   s("expiry", q, 5),     d("stripMrp", q, 6),   d("stock", q, 7),
                 d("stripSize", q, 8), d("scheduleH", q, 9),  d("looseTablets", q, 10)};
     },
     "id", true, "sector_records", 15},
    {"schedule_h_register", "schedule_h_register", "business_id",
     "id, business_id, medicine_name, batch_no, patient_name, doctor_name, doctor_reg_no, quantity, time, invoice_id",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),          s("businessId", q, 1),  s("medicineName", q, 2), s("batchNo", q, 3),
                 s("patientName", q, 4), s("doctorName", q, 5),  s("doctorRegNo", q, 6),  d("quantity", q, 7),
                 s("time", q, 8),        s("invoiceId", q, 9)};
     },
     "id", true, "sector_records", 15},
    {"opd_patients", "opd_patients", "business_id",
     "uhid, business_id, name, age, gender, phone, blood_group, department, complaint, bp, pulse, temperature, spo2, "
     "weight, token, status, fee_invoice_id",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("uhid", q, 0),        s("businessId", q, 1), s("name", q, 2),        d("age", q, 3),
                 s("gender", q, 4),      s("phone", q, 5),      s("bloodGroup", q, 6),  s("department", q, 7),
                 s("complaint", q, 8),   s("bp", q, 9),         d("pulse", q, 10),      d("temperature", q, 11),
                 d("spo2", q, 12),       d("weight", q, 13),    d("token", q, 14),      s("status", q, 15),
                 s("feeInvoiceId", q, 16)};
     },
     "uhid", true, "sector_records", 15},
    {"clinic_doctors", "clinic_doctors", "business_id", "name, business_id, department",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("name", q, 0), s("businessId", q, 1), s("department", q, 2)};
     },
     "name", true, "sector_records", 15},
    {"prescriptions", "prescriptions", "business_id",
     "id, business_id, uhid, patient_name, doctor, diagnosis, medicines, lab_tests, advice, created_at",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),        s("businessId", q, 1), s("uhid", q, 2),     s("patientName", q, 3),
                 s("doctor", q, 4),    s("diagnosis", q, 5),  s("medicines", q, 6), s("labTests", q, 7),
                 s("advice", q, 8),    s("createdAt", q, 9)};
     },
     "id", true, "sector_records", 15},
    {"hospital_beds", "hospital_beds", "business_id",
     "bed_no, business_id, ward, status, daily_rate, patient_name, patient_uhid",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("bedNo", q, 0),       s("businessId", q, 1),  s("ward", q, 2), s("status", q, 3),
                 d("dailyRate", q, 4),   s("patientName", q, 5), s("patientUhid", q, 6)};
     },
     "bed_no", true, "sector_records", 15},
    {"job_cards", "job_cards", "business_id",
     "id, business_id, customer_name, phone, vehicle, service, technician, status, parts_cost, labor_cost, total, "
     "complaint, parts, invoice_id",
     [](const Query& q, const QString&) -> QList<CloudField> {
         return {s("id", q, 0),         s("businessId", q, 1), s("customerName", q, 2), s("phone", q, 3),
                 s("vehicle", q, 4),    s("service", q, 5),    s("technician", q, 6),   s("status", q, 7),
                 d("partsCost", q, 8),  d("laborCost", q, 9),  d("total", q, 10),       s("complaint", q, 11),
                 s("parts", q, 12),     s("invoiceId", q, 13)};
     },
     "id", true, "sector_records", 15},
};

// The condition for rows after the mark, shared by the count and the batch so that both agree.
// Rows with equal change_seq are told apart by key: after mark (7, "b"), the rows (7, "c") and (8,
// "a") match, while (7, "a") and (7, "b") do not. Callers bind the business as ?1, the mark's seq
// as ?2 and its key as ?3.
std::string pendingWhere(const Table& t) {
    return std::string(" FROM ") + t.table + " WHERE " + t.businessColumn + " = ?1 AND (change_seq > ?2 OR " +
           "(change_seq = ?2 AND " + t.key + " > ?3))";
}

}  // namespace

// The connection is kept by reference and the destructor still writes through it, so it must
// outlive this object.
CloudBackupLog::CloudBackupLog(SqliteConnection& conn, QString target, QString businessId,
                               std::function<QString()> now)
    : conn_(conn), target_(std::move(target)), businessId_(std::move(businessId)), now_(std::move(now)) {}

// Built from kTables on the first call and kept from then on. The deletion log is not in the list,
// although it has a mark.
const QStringList& CloudBackupLog::collections() {
    static const QStringList c = [] {
        QStringList out;
        for (const Table& t : kTables) out << QLatin1String(t.collection);
        return out;
    }();
    return c;
}

// An unsaved mark wins over the stored one, as it is the later position. With neither, the result
// is Mark's default seq of -1, which lies below the 0 of rows older than the log, so a first
// backup to a target takes those rows too.
CloudBackupLog::Mark CloudBackupLog::markOf(const QString& collection) {
    auto it = pending_.find(collection);
    if (it != pending_.end()) return it->second;
    Query q = conn_.query(kOp, "SELECT seq, id FROM cloud_backup_marks WHERE target = ?1 AND business_id = ?2 "
                               "AND collection = ?3");
    q.bind(1, target_).bind(2, businessId_).bind(3, collection);
    if (!q.next()) return {};
    return {q.int64(0), q.text(1)};
}

// Writes the waiting marks in one transaction, so they are saved together or not at all. With
// nothing waiting it does not touch the database.
void CloudBackupLog::flush() {
    if (pending_.empty()) return;
    conn_.transaction([&] {
        for (const auto& [collection, mark] : pending_) {
            Query q = conn_.query(kOp, "INSERT OR REPLACE INTO cloud_backup_marks (target, business_id, collection, "
                                       "seq, id) VALUES (?1, ?2, ?3, ?4, ?5)");
            q.bind(1, target_).bind(2, businessId_).bind(3, collection).bind(4, mark.seq).bind(5, mark.id);
            q.run();
        }
    });
    // Cleared only after the transaction has returned: if it throws, the marks stay here and the
    // next flush tries them again.
    pending_.clear();
}

CloudBackupLog::~CloudBackupLog() {
    // An exception leaving a destructor ends the program, so a failed save is swallowed here.
    try {
        flush();
    } catch (...) {
        // What was not remembered is sent again by the next backup.
    }
}

// Adds up the deletions and the rows of each table that lie past their marks. A row edited five
// times since the last backup counts once, because it carries only its latest change_seq.
int CloudBackupLog::pendingCount() {
    flush();
    qint64 n = 0;
    {
        const Mark m = markOf(kDeletions);
        Query q = conn_.query(kOp, "SELECT COUNT(*) FROM cloud_deletions WHERE business_id = ?1 AND seq > ?2");
        // The seq alone is enough here: it is the primary key of cloud_deletions, so no two
        // deletions share one and no second key is needed to order them.
        q.bind(1, businessId_).bind(2, m.seq);
        if (q.next()) n += q.int64(0);
    }
    for (const Table& t : kTables) {
        const Mark m = markOf(QLatin1String(t.collection));
        Query q = conn_.query(kOp, "SELECT COUNT(*)" + pendingWhere(t));
        q.bind(1, businessId_).bind(2, m.seq).bind(3, m.id);
        if (q.next()) n += q.int64(0);
    }
    // Counted in 64 bits and capped at the largest int, so a huge total cannot wrap to a negative
    // number.
    return static_cast<int>(std::min<qint64>(n, std::numeric_limits<int>::max()));
}

// Gives at most limit documents, and all of one kind: either deletions or the rows of a single
// table. An empty list means nothing is waiting. Reading moves no mark, so a second call without
// markSent in between starts again at the same place, which is how a failed upload gets repeated.
QList<CloudDocument> CloudBackupLog::nextBatch(int limit) {
    flush();
    QList<CloudDocument> out;
    // Deletions first: a record deleted and then made again with the same id
    // ends up written.
    {
        const Mark m = markOf(kDeletions);
        Query q = conn_.query(kOp, "SELECT seq, collection, record_id FROM cloud_deletions WHERE business_id = ?1 "
                                   "AND seq > ?2 ORDER BY seq LIMIT ?3");
        q.bind(1, businessId_).bind(2, m.seq).bind(3, limit);
        while (q.next()) {
            CloudDocument doc;
            doc.collection = q.text(1);
            doc.id = q.text(2);
            doc.remove = true;
            doc.seq = q.int64(0);
            // The document names the collection the record was in, but its confirmation must move
            // the mark of the deletion log, not that of the collection.
            doc.mark = kDeletions;
            out << doc;
        }
        if (!out.isEmpty()) return out;
    }
    // Asked once, so the documents of a batch share one time. Without a clock function the text is
    // empty.
    const QString now = now_ ? now_() : QString();
    for (const Table& t : kTables) {
        const QString collection = QLatin1String(t.collection);
        const Mark m = markOf(collection);
        // change_seq is added after the table's own columns, which leaves the positions used by
        // the field readers unchanged. The order must match the comparison in pendingWhere;
        // otherwise confirming one row could skip another that was never sent.
        Query q = conn_.query(kOp, std::string("SELECT ") + t.columns + ", change_seq" + pendingWhere(t) +
                                       " ORDER BY change_seq, " + t.key + " LIMIT ?4");
        q.bind(1, businessId_).bind(2, m.seq).bind(3, m.id).bind(4, limit);
        // One more than the number of commas is the number of columns, and so the position just
        // after them: "id, business_id, name, phone, balance" has four commas, fills positions 0
        // to 4, and change_seq is at 5.
        const int seqColumn = static_cast<int>(std::count(t.columns, t.columns + std::strlen(t.columns), ',')) + 1;
        while (q.next()) {
            CloudDocument doc;
            doc.collection = collection;
            // The bare key is kept beside the document name because the mark is compared with the
            // key column. For table "T1" of business "b1" the document is "b1_T1" but the mark
            // holds "T1".
            doc.markId = q.text(0);
            doc.id = t.keyedInBusiness ? businessId_ + QLatin1Char('_') + doc.markId : doc.markId;
            doc.fields = t.fields(q, now);
            doc.seq = q.int64(seqColumn);
            doc.mark = collection;
            out << doc;
        }
        // Stops at the first table with rows, so the next one is reached only after this one's
        // rows have been confirmed.
        if (!out.isEmpty()) return out;
    }
    return out;
}

// Moves the mark in memory only; flush saves it. The mark is a position, not a list of documents,
// so confirming one also covers those before it. Documents must therefore be confirmed in the
// order nextBatch gave them, stopping at the first that failed. A deletion leaves the id empty, as
// its query looks at seq alone.
void CloudBackupLog::markSent(const CloudDocument& doc) {
    pending_[doc.mark] = Mark{doc.seq, doc.remove ? QString() : doc.markId};
}

namespace {

// change_seq, its index and the triggers that keep it and cloud_deletions
// for one table.
void logTable(SqliteConnection& conn, const Table& t) {
    // The names are this file's own fixed tables and columns, never outside text.
    const QString table = QLatin1String(t.table);
    const QString key = QLatin1String(t.key);
    const QString counter = t.counter ? QLatin1String(t.counter) : table;
    // SQLite has no "if not exists" for adding a column, so a repeated run has to look first. The
    // default of 0 leaves existing rows ready for the first backup without rewriting them.
    if (!migrations::hasColumn(conn, t.table, "change_seq"))
        conn.exec(kOp, QStringLiteral("ALTER TABLE %1 ADD COLUMN change_seq INTEGER NOT NULL DEFAULT 0").arg(table));
    // Serves both the order in which nextBatch reads the rows and the search for the highest
    // change_seq in the triggers.
    conn.exec(kOp, QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_change ON %1(change_seq, %2)").arg(table, key));
    // The tail shared by the insert and update triggers, including the END that closes them. With
    // rows at 3 and 7, an edit of the first one moves it to 8, behind the other.
    const QString bump = QStringLiteral("UPDATE %1 SET change_seq = (SELECT MAX(change_seq) FROM %1) + 1 "
                                        "WHERE rowid = NEW.rowid; END")
                             .arg(table);
    // An existing trigger is left as it stands, so a later change to this text reaches older files
    // only if a new schema step drops the trigger first.
    conn.exec(kOp, QStringLiteral("CREATE TRIGGER IF NOT EXISTS cloud_%1_insert AFTER INSERT ON %1 BEGIN ").arg(table) +
                       bump);
    // The bump itself changes change_seq and so does not bump again.
    conn.exec(kOp, QStringLiteral("CREATE TRIGGER IF NOT EXISTS cloud_%1_update AFTER UPDATE ON %1 WHEN "
                                  "NEW.change_seq = OLD.change_seq BEGIN ")
                       .arg(table) + bump);
    // The list counter counts the owner's writes, not the bump.
    bool counted = false;
    {
        Query q = conn.query(kOp, "SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND name = ?1");
        q.bind(1, QStringLiteral("versions_%1_update").arg(table));
        counted = q.next();
    }
    // SQLite cannot alter a trigger, so it is dropped and made again with the extra condition.
    // Without that, one edit would raise the list version twice: once for the edit and once for
    // the update that sets change_seq. A table that has no such trigger is not given one.
    if (counted) {
        conn.exec(kOp, QStringLiteral("DROP TRIGGER versions_%1_update").arg(table));
        conn.exec(kOp, QStringLiteral("CREATE TRIGGER versions_%1_update AFTER UPDATE ON %1 WHEN NEW.change_seq = "
                                      "OLD.change_seq BEGIN UPDATE list_versions SET version = version + 1 WHERE "
                                      "name = '%2'; END")
                           .arg(table, counter));
    }
    // An SQL expression evaluated when the row is deleted. It must build the same name as
    // nextBatch does, such as "b1_T1", or the deletion would point at a document that was never
    // written.
    const QString recordId = t.keyedInBusiness
                                 ? QStringLiteral("OLD.%1 || '_' || OLD.%2").arg(QLatin1String(t.businessColumn), key)
                                 : QStringLiteral("OLD.") + key;
    conn.exec(kOp, QStringLiteral("CREATE TRIGGER IF NOT EXISTS cloud_%1_delete AFTER DELETE ON %1 BEGIN INSERT "
                                  "INTO cloud_deletions (business_id, collection, record_id) VALUES (OLD.%2, "
                                  "'%3', %4); END")
                       .arg(table, QLatin1String(t.businessColumn), QLatin1String(t.collection), recordId));
}

// Each schema step handles only the tables carrying its number, because tables of a later step may
// still lack columns the log needs. A new table for the backup needs a new step number and a call
// for it.
void logTablesOfStep(SqliteConnection& conn, int step) {
    for (const Table& t : kTables)
        if (t.step == step) logTable(conn, t);
}

// The two registers (Schedule H sales, prescriptions) had no key of their
// own; each row gets a lasting id, "sh_" / "rx_" + its rowid when written,
// so a document keeps its name even if a copy of the file renumbers rows.
struct Register {
    const char* table;
    const char* prefix;
};
constexpr Register kRegisters[] = {{"schedule_h_register", "sh_"}, {"prescriptions", "rx_"}};

}  // namespace

// Can be run again: each statement skips what is already there.
void CloudBackupLog::createLog(SqliteConnection& conn) {
    // AUTOINCREMENT keeps a number from being used twice even after rows are removed, so a new
    // deletion cannot land at or before a mark already confirmed.
    conn.exec(kOp, QStringLiteral("CREATE TABLE IF NOT EXISTS cloud_deletions (seq INTEGER PRIMARY KEY "
                                  "AUTOINCREMENT, business_id TEXT, collection TEXT NOT NULL, record_id TEXT)"));
    conn.exec(kOp, QStringLiteral("CREATE INDEX IF NOT EXISTS idx_cloud_deletions_business ON "
                                  "cloud_deletions(business_id, seq)"));
    // The primary key makes flush overwrite the old mark instead of adding a second. Since target
    // is part of it, a new backup target has no marks and starts from the beginning.
    conn.exec(kOp, QStringLiteral("CREATE TABLE IF NOT EXISTS cloud_backup_marks (target TEXT NOT NULL, business_id "
                                  "TEXT NOT NULL, collection TEXT NOT NULL, seq INTEGER NOT NULL, id TEXT NOT NULL, "
                                  "PRIMARY KEY (target, business_id, collection))"));
    logTablesOfStep(conn, 14);
}

// Gives the two registers their ids and only then logs the step's tables, as the log's index and
// delete trigger name the id column.
void CloudBackupLog::addSectorRecords(SqliteConnection& conn) {
    for (const Register& r : kRegisters) {
        const QString table = QLatin1String(r.table);
        const QString prefix = QLatin1String(r.prefix);
        if (!migrations::hasColumn(conn, r.table, "id")) conn.exec(kOp, QStringLiteral("ALTER TABLE %1 ADD COLUMN id TEXT").arg(table));
        // The Schedule H row with rowid 12 becomes "sh_12". Rows that already have an id keep it,
        // so a second run renames nothing. In a first run this comes before the change triggers
        // exist, so the rows stay at change_seq 0.
        conn.exec(kOp, QStringLiteral("UPDATE %1 SET id = '%2' || rowid WHERE id IS NULL").arg(table, prefix));
        // Covers inserts that leave the id out. The rowid is known only once the row is stored,
        // hence an update after the insert.
        conn.exec(kOp, QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1_id AFTER INSERT ON %1 WHEN NEW.id IS NULL "
                                      "BEGIN UPDATE %1 SET id = '%2' || NEW.rowid WHERE rowid = NEW.rowid; END")
                           .arg(table, prefix));
    }
    conn.clearStatements();
    logTablesOfStep(conn, 15);
}

}  // namespace tijorix
