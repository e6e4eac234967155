/*
 * Copies the sector counters' rows out of the database as column-to-value maps and puts such maps
 * back. It works on SQLite directly because the columns are found at run time, not fixed in code.
 * Table and column names cannot be bound as parameters, so they are checked against the fixed
 * table list and the table's own columns before they enter the SQL; values are bound. SQLite
 * errors surface as exceptions, and the caller owns the transaction.
 */
#include "db/sector_backup.h"

#include "db/sqlite_connection.h"

#include <sqlite3.h>
#include <stdexcept>

namespace tijorix::sectorbackup {

namespace {

// A statement of this file's own, finalized when it goes.
class Stmt {
public:
    // When preparing fails the constructor throws and the destructor does not run; SQLite has then
    // left stmt_ null, so there is nothing to finalize.
    Stmt(sqlite3* db, const QString& sql) : db_(db) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt_, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("sector backup: ") + sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(stmt_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    // True means a row is ready to read, false that the statement has finished. Any other result
    // throws, which is how a broken constraint during an insert reaches the caller.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sector backup: ") + sqlite3_errmsg(db_));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Must run before a table name is joined into SQL.
void requireTable(const QString& table) {
    if (!tables().contains(table)) throw std::invalid_argument("not a table of the sector counters");
}

QStringList columnsOf(sqlite3* db, const QString& table) {
    // The name is one of the fixed tables above, never outside text.
    Stmt st(db, QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')'));
    QStringList out;
    while (st.step()) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1)));
    return out;
}

}  // namespace

// Both the backup's order and the list of permitted names: a table not listed here is refused by
// rows() and insert().
const QStringList& tables() {
    static const QStringList t{QStringLiteral("restaurant_tables"), QStringLiteral("kot_tickets"),
                               QStringLiteral("medicine_batches"),  QStringLiteral("schedule_h_register"),
                               QStringLiteral("opd_patients"),      QStringLiteral("clinic_doctors"),
                               QStringLiteral("prescriptions"),     QStringLiteral("hospital_beds"),
                               QStringLiteral("job_cards")};
    return t;
}

QList<QVariantMap> rows(SqliteConnection& conn, const QString& table, const QString& businessId) {
    requireTable(table);
    Stmt st(conn.handle(), QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE business_id = ?1 ORDER BY rowid"));
    const QByteArray bid = businessId.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes.
    sqlite3_bind_text(st.get(), 1, bid.constData(), int(bid.size()), SQLITE_TRANSIENT);
    QList<QVariantMap> out;
    while (st.step()) {
        QVariantMap row;
        for (int c = 0; c < sqlite3_column_count(st.get()); ++c) {
            const QString name = QString::fromUtf8(sqlite3_column_name(st.get(), c));
            // The cloud backup's change order is this file's own bookkeeping,
            // not part of the record.
            if (name == QLatin1String("change_seq")) continue;
            // The choice follows the type of the stored value, not the column's declared type, so
            // one column can give different types in different rows. A NULL keeps its key in the
            // map, with an invalid value.
            switch (sqlite3_column_type(st.get(), c)) {
            case SQLITE_INTEGER: row.insert(name, qint64(sqlite3_column_int64(st.get(), c))); break;
            case SQLITE_FLOAT: row.insert(name, sqlite3_column_double(st.get(), c)); break;
            case SQLITE_NULL: row.insert(name, QVariant()); break;
            default:
                row.insert(name, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), c)),
                                                   sqlite3_column_bytes(st.get(), c)));
            }
        }
        out << row;
    }
    return out;
}

// Rows go in one at a time in list order, which carries over the order they were written in.
// Column names are checked row by row, so when a later row throws, the earlier ones are already
// inserted and stay until the caller rolls back.
void insert(SqliteConnection& conn, const QString& table, const QList<QVariantMap>& list) {
    requireTable(table);
    const QStringList columns = columnsOf(conn.handle(), table);
    for (const QVariantMap& row : list) {
        QStringList names;
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            if (!columns.contains(it.key()))
                throw std::invalid_argument(QStringLiteral("%1 has no column %2").arg(table, it.key()).toStdString());
            names << it.key();
        }
        // A row without keys would give an empty column list, which SQLite does not accept.
        if (names.isEmpty()) continue;
        QStringList marks;
        for (int i = 1; i <= names.size(); ++i) marks << QStringLiteral("?%1").arg(i);
        // Prepared anew for each row, as rows may hold different keys. Keys a and b give "(a, b)
        // VALUES (?1, ?2)"; columns not named take their defaults.
        Stmt st(conn.handle(), QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                                   names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                   marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = row.value(names.at(i));
            const int at = i + 1;
            // Checked first, so that a missing value is stored as NULL and not as zero or empty
            // text.
            if (!v.isValid() || v.isNull()) {
                sqlite3_bind_null(st.get(), at);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                sqlite3_bind_double(st.get(), at, v.toDouble());
            } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::Bool) {
                // A bool is stored as 0 or 1. Types not tested for here, unsigned integers among
                // them, are bound as text below.
                sqlite3_bind_int64(st.get(), at, v.toLongLong());
            } else {
                const QByteArray text = v.toString().toUtf8();
                // The copy is needed because text goes out of scope before the statement runs.
                sqlite3_bind_text(st.get(), at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        }
        st.step();
    }
}

}  // namespace tijorix::sectorbackup
