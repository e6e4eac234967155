/*
 * Reads and changes an SQLite file behind the program's back, with a new connection for each piece
 * of SQL. Queries pass through eachRow(), which hands the rows to a callback that turns cells into
 * Qt values; execSql() runs statements whose rows nobody needs. damageTable() first asks SQLite
 * where a table starts, then overwrites those bytes through QFile.
 */
#include "support/raw_sql.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace tijorix::testing {

namespace {

struct Db {
    sqlite3* h = nullptr;
    explicit Db(const QString& path) {
        // Without the create flag a wrong path is an error instead of a new, empty database.
        if (sqlite3_open_v2(path.toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            const std::string m = h ? sqlite3_errmsg(h) : "out of memory";
            // A failed open can still leave a handle, and the destructor does not run when the
            // constructor throws, so the handle is closed here, after its message was copied.
            sqlite3_close(h);
            throw std::runtime_error("open " + path.toStdString() + ": " + m);
        }
        sqlite3_busy_timeout(h, 5000);
    }
    ~Db() { sqlite3_close(h); }
    [[noreturn]] void fail(const char* what) const { throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(h)); }
};

QVariant column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant::fromValue<qlonglong>(sqlite3_column_int64(st, i));
    case SQLITE_FLOAT: return sqlite3_column_double(st, i);
    case SQLITE_NULL: return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                 sqlite3_column_bytes(st, i));
    }
}

template <typename Fn>
void eachRow(const QString& dbPath, const QString& sql, Fn&& fn) {
    Db db(dbPath);
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db.h, text.constData(), -1, &st, nullptr) != SQLITE_OK) db.fail("prepare");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) fn(st);
    // Finalised before the check, so that a failed step does not leave the statement open when
    // fail() throws.
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) db.fail("step");
}

}  // namespace

void execSql(const QString& dbPath, const QString& sql) {
    Db db(dbPath);
    char* err = nullptr;
    if (sqlite3_exec(db.h, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const std::string m = err ? err : "error";
        sqlite3_free(err);
        throw std::runtime_error("exec: " + m);
    }
}

QVariant querySingle(const QString& dbPath, const QString& sql) {
    QVariant out;
    bool first = true;
    eachRow(dbPath, sql, [&](sqlite3_stmt* st) {
        if (first) out = column(st, 0);
        first = false;
    });
    return out;
}

QStringList queryRows(const QString& dbPath, const QString& sql) {
    QStringList out;
    eachRow(dbPath, sql, [&](sqlite3_stmt* st) {
        QStringList cols;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const QVariant v = column(st, i);
            cols << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
        }
        out << cols.join(QLatin1Char('|'));
    });
    return out;
}

QByteArray damageTable(const QString& dbPath, const QString& table) {
    const int root = querySingle(dbPath, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(table)).toInt();
    const int pageSize = querySingle(dbPath, QStringLiteral("PRAGMA page_size")).toInt();
    // A missing table yields an invalid QVariant, so root is 0. Page 1 holds the file header and
    // the schema; noise there would spoil the whole file, not one table.
    if (root < 2 || pageSize <= 0) throw std::runtime_error("no such table to damage");
    QFile f(dbPath);
    if (!f.open(QIODevice::ReadWrite)) throw std::runtime_error("cannot open the file to damage");
    QByteArray noise(pageSize, Qt::Uninitialized);
    QRandomGenerator gen(23);
    for (char& c : noise) c = static_cast<char>(gen.bounded(256));
    // SQLite counts pages from 1: root page 5 with pages of 4096 bytes starts at byte 16384.
    f.seek(qint64(root - 1) * pageSize);
    f.write(noise);
    f.close();
    // A leftover WAL could bring the undamaged page back at the next open.
    QFile::remove(dbPath + QStringLiteral("-wal"));
    QFile::remove(dbPath + QStringLiteral("-shm"));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

}  // namespace tijorix::testing
