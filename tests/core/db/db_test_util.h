/*
 * Gives the database tests a way to look behind the service: rows read with plain SQL, on the
 * service's own connection or on a separate one, and records with just enough filled in to be
 * stored. Queries all pass through sqlRows, which reports an error as a test failure and hands
 * back what it has, so a test goes on after a bad statement. The fixture opens the service on
 * demand, and RawDb and FastCredentials undo their effect when they go out of scope.
 */
#pragma once

// Helpers shared by the database tests: raw SQL against the service's own
// connection or against a file opened directly, and small record builders.

#include "auth/password_credential.h"
#include "support/test_env.h"

#include "db/sqlite_connection.h"

#include <sqlite3.h>

namespace tijorix::testing {

// Runs one statement on a connection and returns every row as a list of
// values (NULL as an invalid QVariant).
inline QList<QVariantList> sqlRows(sqlite3* db, const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    // The length -1 reads up to the terminating zero. Only the first statement of the text is
    // compiled, and anything behind its semicolon is ignored. After a failed prepare st is null,
    // so there is nothing to finalize.
    if (sqlite3_prepare_v2(db, text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << sqlite3_errmsg(db);
        return {};
    }
    QList<QVariantList> out;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER: row << QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, i)); break;
            case SQLITE_FLOAT: row << sqlite3_column_double(st, i); break;
            case SQLITE_NULL: row << QVariant(); break;
            default:
                // Text and blobs both end up here. The byte count is passed along so that a zero
                // inside a value does not cut it short.
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                         sqlite3_column_bytes(st, i));
            }
        }
        out << row;
    }
    // The loop also ends on an error, for example a locked file, and only SQLITE_DONE means that
    // the rows are complete.
    if (rc != SQLITE_DONE) ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << sqlite3_errmsg(db);
    // A statement left open would keep sqlite3_close from closing the connection.
    sqlite3_finalize(st);
    return out;
}

// No row and a NULL value both come back as an invalid QVariant, whose toInt() is 0.
inline QVariant sqlValue(sqlite3* db, const QString& sql) {
    const auto rows = sqlRows(db, sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// A connection of its own to a file, for building or inspecting files without
// the service. Closed when it goes out of scope.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too;
    // closing a null handle does nothing.
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    sqlite3* db() { return db_; }
    // Unlike sqlRows this runs several statements separated by semicolons, and drops any rows they
    // return.
    void exec(const QString& sql) {
        char* err = nullptr;
        if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK)
            ADD_FAILURE() << sql.toStdString() << ": " << (err ? err : "error");
        // The message is allocated by SQLite and must go back to it; null is allowed.
        sqlite3_free(err);
    }
    QList<QVariantList> rows(const QString& sql) { return sqlRows(db_, sql); }
    QVariant value(const QString& sql) { return sqlValue(db_, sql); }

private:
    sqlite3* db_ = nullptr;
};

// Lowers the PBKDF2 iteration count of new credentials while it lives, so
// tests that store passwords stay fast.
class FastCredentials {
public:
    // The old count is read into saved_ before the body lowers it, so objects that are nested
    // restore the right value in reverse order.
    FastCredentials() : saved_(credential::iterations()) { credential::setIterations(1000); }
    ~FastCredentials() { credential::setIterations(saved_); }
    FastCredentials(const FastCredentials&) = delete;
    FastCredentials& operator=(const FastCredentials&) = delete;

private:
    int saved_;
};

// Fixture with the service of a fresh test folder.
class DbTest : public EnvTest {
protected:
    DbService& db() { return env.db(); }
    // On the service's own connection (opened first when needed).
    sqlite3* con() { return db().connection().handle(); }
    // Both go through con(), so a raw query as the first step of a test opens the service's file.
    QList<QVariantList> sql(const QString& statement) { return sqlRows(con(), statement); }
    QVariant sqlOne(const QString& statement) { return sqlValue(con(), statement); }

    static Business business(const QString& id, const QString& name = QStringLiteral("Sharma Kirana"),
                             const QString& owner = QStringLiteral("usr_1")) {
        Business b;
        b.id = id;
        b.name = name;
        b.ownerId = owner;
        return b;
    }
    static Customer customer(const QString& id, const QString& businessId, const QString& name, double balance = 0) {
        Customer c;
        c.id = id;
        c.businessId = businessId;
        c.name = name;
        c.balance = balance;
        return c;
    }
    static Supplier supplier(const QString& id, const QString& businessId, const QString& name, double balance = 0) {
        Supplier s;
        s.id = id;
        s.businessId = businessId;
        s.name = name;
        s.balance = balance;
        return s;
    }
    static Item item(const QString& id, const QString& businessId, const QString& name, double stock = 0) {
        Item i;
        i.id = id;
        i.businessId = businessId;
        i.name = name;
        i.stock = stock;
        return i;
    }
    static LedgerEntry entry(const QString& id, const QString& businessId, EntryType type, double amount,
                             const QString& createdAt = QStringLiteral("2026-03-15T10:30:00.000")) {
        LedgerEntry e;
        e.id = id;
        e.businessId = businessId;
        e.type = type;
        e.amount = amount;
        e.createdAt = ts(createdAt);
        return e;
    }
    // The amounts are fixed and do not follow from the lines a test passes along with the invoice.
    static Invoice invoice(const QString& id, const QString& businessId, const QString& number,
                           const QString& date = QStringLiteral("2026-03-15T10:30:00.000")) {
        Invoice inv;
        inv.id = id;
        inv.businessId = businessId;
        inv.invoiceNo = number;
        inv.invoiceDate = ts(date);
        inv.subtotal = 100;
        inv.total = 118;
        return inv;
    }
    // The amount is before tax, and the 5 percent is split into two halves: qty 2 at rate 100
    // gives amount 200, cgst 5 and sgst 5. A change of gstRate needs a change of both 0.025
    // factors.
    static InvoiceLine line(const QString& name, double qty = 1, double rate = 100) {
        return InvoiceLine{.itemName = name, .hsn = QStringLiteral("1006"), .qty = qty, .unit = QStringLiteral("kg"),
                           .rate = rate, .gstRate = 5, .amount = qty * rate, .cgst = qty * rate * 0.025,
                           .sgst = qty * rate * 0.025};
    }
};

}  // namespace tijorix::testing
