#pragma once

// Helpers shared by the database tests: raw SQL against the service's own
// connection or against a file opened directly, and small record builders.

#include "auth/password_credential.h"
#include "support/test_env.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace tijorix::testing {

// Runs one statement and returns every row as a list of values.
inline QList<QVariantList> sqlRows(QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        ADD_FAILURE() << "SQL failed: " << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return {};
    }
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

inline QVariant sqlValue(QSqlDatabase& db, const QString& sql) {
    const auto rows = sqlRows(db, sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

// A connection of its own to a file, for building or inspecting files without
// the service. Closed and removed when it goes out of scope.
class RawDb {
public:
    explicit RawDb(const QString& path) : name_(QUuid::createUuid().toString()) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(path);
        if (!db_.open()) ADD_FAILURE() << "cannot open " << path.toStdString();
    }
    ~RawDb() {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    QSqlDatabase& db() { return db_; }
    void exec(const QString& sql) {
        QSqlQuery q(db_);
        if (!q.exec(sql)) ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    QList<QVariantList> rows(const QString& sql) { return sqlRows(db_, sql); }
    QVariant value(const QString& sql) { return sqlValue(db_, sql); }

private:
    QString name_;
    QSqlDatabase db_;
};

// Lowers the PBKDF2 iteration count of new credentials while it lives, so
// tests that store passwords stay fast.
class FastCredentials {
public:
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
    QList<QVariantList> sql(const QString& statement) { return sqlRows(db().database(), statement); }
    QVariant sqlOne(const QString& statement) { return sqlValue(db().database(), statement); }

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
    static InvoiceLine line(const QString& name, double qty = 1, double rate = 100) {
        return InvoiceLine{{"item", name}, {"hsn", "1006"}, {"qty", qty}, {"unit", "kg"}, {"rate", rate},
                           {"gst_rate", 5.0}, {"amount", qty * rate}, {"cgst", qty * rate * 0.025},
                           {"sgst", qty * rate * 0.025}};
    }
};

}  // namespace tijorix::testing
