/*
 * Wraps the SQLite C interface in a connection that opens the file, keeps prepared statements by
 * their SQL text and runs nested transactions. query() lends a cached Statement to a Query, which
 * binds values, steps through rows and converts columns, and whose destructor resets the statement
 * for the next borrower. Failures of SQLite calls end in fail(), which throws DbError with the
 * operation name. The connection is opened without SQLite's own mutex, so it and its queries must
 * not be used from two threads at once.
 */
#include "db/sqlite_connection.h"

#include "records/row.h"

#include <sqlite3.h>

namespace tijorix {

namespace {

// Operation names reported in DbError where the caller supplies none of its own.
const QString kOpen = QStringLiteral("Open");
const QString kTransaction = QStringLiteral("Transaction");
constexpr int kBusyTimeoutMs = 5000;
// With the timeout above, beginImmediate can wait about 6 x 5 s = 30 s before it gives up.
constexpr int kBeginAttempts = 6;

// SQLite may return no name, for instance when memory runs out; the column number then stands in,
// so the error can still be reported.
QString columnName(sqlite3_stmt* s, int col) {
    const char* n = sqlite3_column_name(s, col);
    return n ? QString::fromUtf8(n) : QString::number(col);
}

}  // namespace

// ---- Statement -------------------------------------------------------------------------

Statement::~Statement() { sqlite3_finalize(stmt_); }

// ---- Query -------------------------------------------------------------------------------

Query::Query(Statement& st, QString operation, std::unique_ptr<Statement> owned)
    : st_(&st), owned_(std::move(owned)), s_(st.get()), operation_(std::move(operation)) {
    // While this is set, query() prepares a separate statement for the same SQL instead of
    // disturbing the one being stepped.
    st_->inUse = true;
}

// The source gives up its statement pointer, so its destructor returns early and does not reset
// the statement the new object is using.
Query::Query(Query&& o) noexcept
    : st_(o.st_), owned_(std::move(o.owned_)), s_(o.s_), operation_(std::move(o.operation_)) {
    o.st_ = nullptr;
    o.s_ = nullptr;
}

// The body runs before the members are destroyed, so a privately owned statement is still alive
// while it is reset and is finalized just after.
Query::~Query() {
    if (!s_) return;
    sqlite3_reset(s_);
    // A reset keeps the bound values; without clearing them, a later borrower that skipped a
    // parameter would get the old one.
    sqlite3_clear_bindings(s_);
    st_->inUse = false;
}

// Positions start at 1. A null QString is stored as empty text, not NULL; only the optional
// overload and bindNull write NULL.
Query& Query::bind(int i, const QString& v) {
    const QByteArray utf8 = v.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the buffer
    // dies when this method returns.
    if (sqlite3_bind_text(s_, i, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        st_->connection().fail(operation_);
    return *this;
}

Query& Query::bind(int i, const std::optional<QString>& v) { return v ? bind(i, *v) : bindNull(i); }

Query& Query::bind(int i, double v) {
    if (sqlite3_bind_double(s_, i, v) != SQLITE_OK) st_->connection().fail(operation_);
    return *this;
}

Query& Query::bind(int i, qint64 v) {
    if (sqlite3_bind_int64(s_, i, v) != SQLITE_OK) st_->connection().fail(operation_);
    return *this;
}

Query& Query::bindNull(int i) {
    if (sqlite3_bind_null(s_, i) != SQLITE_OK) st_->connection().fail(operation_);
    return *this;
}

// True means a row is ready to read, false that the statement has finished. Any other result
// throws, and since fail() never returns, no return follows it.
bool Query::next() {
    const int rc = sqlite3_step(s_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    st_->connection().fail(operation_);
}

// Steps to the end and drops any rows, so a statement without results has finished its work when
// this returns.
void Query::run() {
    while (next()) {
    }
}

bool Query::isNull(int col) const { return sqlite3_column_type(s_, col) == SQLITE_NULL; }

// The view points into SQLite's memory and holds only until the next step, reset or conversion of
// that column, so copy it to keep it. The text is fetched before its length, because the fetch may
// convert the value and change the byte count.
std::string_view Query::utf8(int col) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, col));
    if (!p) return {};
    return {p, static_cast<size_t>(sqlite3_column_bytes(s_, col))};
}

QString Query::text(int col) const {
    // The type is read before any conversion, since SQLite leaves it undefined afterwards. A
    // stored 0.1 comes out as 0.10000000000000001, as 17 digits are enough to restore any double.
    const int type = sqlite3_column_type(s_, col);
    if (type == SQLITE_NULL) return {};
    // Numbers in text columns read as the record readers render them.
    if (type == SQLITE_FLOAT) return QString::number(sqlite3_column_double(s_, col), 'g', 17);
    if (type == SQLITE_INTEGER) return QString::number(sqlite3_column_int64(s_, col));
    const std::string_view v = utf8(col);
    return QString::fromUtf8(v.data(), static_cast<qsizetype>(v.size()));
}

std::optional<QString> Query::optText(int col) const {
    if (isNull(col)) return std::nullopt;
    return text(col);
}

// Only NULL is refused; an empty string passes.
QString Query::requiredText(int col) const {
    if (isNull(col)) throw RowConversionError(columnName(s_, col), QStringLiteral("required value is missing"));
    return text(col);
}

std::optional<double> Query::optReal(int col) const {
    switch (sqlite3_column_type(s_, col)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return sqlite3_column_double(s_, col);
    // Text holding a number is accepted, so " 12.5 " gives 12.5, while an empty or wordy value
    // throws instead of passing as 0.
    default: {
        bool ok = false;
        const double d = text(col).trimmed().toDouble(&ok);
        if (!ok) throw RowConversionError(columnName(s_, col), QStringLiteral("expected a number"));
        return d;
    }
    }
}

// The fallback covers NULL only; text that is not a number still throws.
double Query::real(int col, double fallback) const { return optReal(col).value_or(fallback); }

// More lenient than optReal: SQLite converts what it can, so the text 12abc gives 12 and abc gives
// 0, with no error.
qint64 Query::int64(int col, qint64 fallback) const {
    if (isNull(col)) return fallback;
    return sqlite3_column_int64(s_, col);
}

// Goes by how the value is stored, so the text 12 is not numeric here even though optReal would
// read it.
bool Query::isNumeric(int col) const {
    const int type = sqlite3_column_type(s_, col);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// ---- SqliteConnection ----------------------------------------------------------------------

SqliteConnection::SqliteConnection(const QString& path,
                                   const std::function<void(SqliteConnection&)>& beforeWriting, Access access)
    : path_(path), access_(access) {
    const int flags = (access == Access::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                      SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message is read from
        // it before it is closed; without one, memory ran out.
        const QString msg = db_ ? lastMessage() : QStringLiteral("out of memory");
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw DbError(kOpen, path_, msg, code);
    }
    try {
        sqlite3_extended_result_codes(db_, 1);
        // Other programs (a second window, the command line, a backup) may
        // hold the write lock for a moment; wait for it rather than fail.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        // Reading the schema first: a file that is not SQLite (or is damaged)
        // fails here, before anything is written to it.
        scalar(kOpen, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
        // Runs once the file has proved readable and before the journal mode may be switched, in
        // read-only mode too. If it throws, the open is abandoned.
        if (beforeWriting) beforeWriting(*this);
        if (access == Access::ReadWrite) {
            // Only switched when it is not WAL already: the switch is a write.
            if (scalarText(QStringLiteral("PRAGMA journal_mode")) != QLatin1String("wal"))
                exec(kOpen, QStringLiteral("PRAGMA journal_mode=WAL"));
            // WAL mode persists in the file, but this setting belongs to the connection and is
            // made on each read-write open.
            exec(kOpen, QStringLiteral("PRAGMA synchronous=FULL"));
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the cleanup is repeated here,
        // again with the statements before the handle.
        statements_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteConnection::~SqliteConnection() {
    statements_.clear();  // finalized first, so closing checkpoints and removes the WAL
    sqlite3_close_v2(db_);
}

QString SqliteConnection::lastMessage() const { return QString::fromUtf8(sqlite3_errmsg(db_)); }

// Reads SQLite's latest error, so it must be called before another call on this connection
// replaces it.
void SqliteConnection::fail(const QString& operation) const {
    fail(operation, lastMessage(), sqlite3_extended_errcode(db_));
}

// Always throws. The low byte is the primary code, so an extended one such as 1032 still counts as
// SQLITE_READONLY (1032 & 0xff = 8).
void SqliteConnection::fail(const QString& operation, const QString& message, int code) const {
    // A write refused because writes were stopped says why they were.
    if (writesStopped_ && (code & 0xff) == SQLITE_READONLY) throw DbError(operation, path_, *writesStopped_, code);
    throw DbError(operation, path_, message, code);
}

void SqliteConnection::stopWrites(const std::optional<QString>& reason) {
    exec(kOpen, reason ? QStringLiteral("PRAGMA query_only=1") : QStringLiteral("PRAGMA query_only=0"));
    writesStopped_ = reason;
}

QString SqliteConnection::scalarText(const QString& sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(kOpen);
    }
    QString out;
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Code and message are saved before finalizing, which could change them. No row, or a NULL,
    // gives an empty string.
    const int code = sqlite3_extended_errcode(db_);
    const QString msg = lastMessage();
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) fail(kOpen, msg, code);
    return out;
}

std::unique_ptr<Statement> SqliteConnection::prepare(const QString& operation, std::string_view sql) {
    sqlite3_stmt* st = nullptr;
    // The length is passed along because a string_view need not end in a zero byte. The persistent
    // flag tells SQLite the statement will be kept for long.
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st,
                           nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(operation);
    }
    return std::make_unique<Statement>(*this, st);
}

// The cache is keyed by the SQL text alone; the operation name only labels errors. A second query
// with the same SQL, opened while the first is still alive, gets its own statement, which is
// finalized with it.
Query SqliteConnection::query(const QString& operation, std::string_view sql) {
    auto it = statements_.find(sql);
    if (it == statements_.end()) it = statements_.emplace(std::string(sql), prepare(operation, sql)).first;
    if (!it->second->inUse) return Query(*it->second, operation);
    auto own = prepare(operation, sql);
    // The reference is taken first, because the order in which the arguments below are evaluated
    // is not fixed and the move could empty the pointer.
    Statement& st = *own;
    return Query(st, operation, std::move(own));
}

// Statements in use are skipped, since a live Query still points at them.
void SqliteConnection::clearStatements() {
    for (auto it = statements_.begin(); it != statements_.end();) {
        if (it->second->inUse)
            ++it;
        else
            it = statements_.erase(it);
    }
}

void SqliteConnection::exec(const QString& operation, const QString& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // The text is copied before sqlite3_free releases SQLite's buffer.
        const QString msg = err ? QString::fromUtf8(err) : lastMessage();
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_free(err);
        fail(operation, msg, code);
    }
}

// The fallback is returned both when there is no row and when the first column is NULL.
qint64 SqliteConnection::scalar(const QString& operation, const QString& sql, qint64 fallback) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, text.constData(), static_cast<int>(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        fail(operation);
    }
    const int rc = sqlite3_step(st);
    qint64 out = fallback;
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) out = sqlite3_column_int64(st, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const QString msg = lastMessage();
        const int code = sqlite3_extended_errcode(db_);
        sqlite3_finalize(st);
        fail(operation, msg, code);
    }
    sqlite3_finalize(st);
    return out;
}

void SqliteConnection::beginImmediate() {
    // The busy timeout waits for another writer's lock; under a long queue of
    // writers it can run out, so the lock is asked for a few times more
    // before the wait is reported.
    for (int attempt = 1;; ++attempt) {
        const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        // The mask makes extended codes count as busy too, for example 261 & 0xff = 5. Other
        // errors are reported at once without another try.
        if ((rc & 0xff) != SQLITE_BUSY || attempt >= kBeginAttempts) fail(kTransaction);
    }
}

// The outermost call takes the write lock at the start; a call made inside work() becomes a
// savepoint, sp_1 at the first nested level. A failing inner call undoes only its own changes and
// rethrows, so the outer one goes on only if its work catches the exception.
void SqliteConnection::transaction(const std::function<void()>& work) {
    const int depth = depth_;
    const QString savepoint = QStringLiteral("sp_%1").arg(depth);
    if (depth == 0)
        beginImmediate();
    else
        exec(kTransaction, QStringLiteral("SAVEPOINT ") + savepoint);
    // Raised only after the begin succeeded, so a failed begin leaves the depth as it was.
    ++depth_;
    auto undo = [&] {
        if (depth == 0) {
            // Some errors, such as a full disk, make SQLite roll back by itself; autocommit is
            // then on again and there is nothing left to undo.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            const QByteArray sp = savepoint.toUtf8();
            sqlite3_exec(db_, QByteArray("ROLLBACK TO " + sp).constData(), nullptr, nullptr, nullptr);
            // ROLLBACK TO undoes the changes but keeps the savepoint open, so it has to be
            // released as well.
            sqlite3_exec(db_, QByteArray("RELEASE " + sp).constData(), nullptr, nullptr, nullptr);
        }
    };
    try {
        work();
    } catch (...) {
        --depth_;
        undo();
        throw;
    }
    --depth_;
    try {
        exec(kTransaction, depth == 0 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + savepoint);
    } catch (...) {
        // A COMMIT that fails, for instance as busy, can leave the transaction open, which would
        // make the next BEGIN fail.
        if (depth == 0) undo();
        throw;
    }
}

}  // namespace tijorix
