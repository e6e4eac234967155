#pragma once

#include "db/db_error.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace tijorix {

class SqliteConnection;

// A prepared statement kept by its connection. Use it through Query, which
// binds, steps and resets it; the statement itself lives until the
// connection closes.
class Statement {
public:
    Statement(SqliteConnection& conn, sqlite3_stmt* stmt) : conn_(conn), stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    SqliteConnection& connection() const { return conn_; }
    bool inUse = false;

private:
    SqliteConnection& conn_;
    sqlite3_stmt* stmt_;
};

// One run of a kept statement: bind by position (1-based), step through the
// rows, read columns by index (0-based). Every failure throws DbError naming
// the operation. The statement is reset and its bindings cleared when the
// Query goes out of scope, so a half-read result never holds a read lock.
class Query {
public:
    Query(Statement& st, QString operation, std::unique_ptr<Statement> owned = nullptr);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    Query(Query&& o) noexcept;

    // Text is bound as UTF-8; an absent optional as NULL.
    Query& bind(int i, const QString& v);
    Query& bind(int i, const std::optional<QString>& v);
    Query& bind(int i, double v);
    Query& bind(int i, qint64 v);
    Query& bind(int i, int v) { return bind(i, static_cast<qint64>(v)); }
    Query& bindNull(int i);

    // Steps to the next row; false when there is none left.
    bool next();
    // Runs a statement that returns no rows (or ignores them).
    void run();

    bool isNull(int col) const;
    QString text(int col) const;  // NULL reads as empty text
    std::optional<QString> optText(int col) const;
    // Text that must be there: NULL throws RowConversionError naming the column.
    QString requiredText(int col) const;
    double real(int col, double fallback = 0) const;  // NULL reads as fallback
    std::optional<double> optReal(int col) const;
    qint64 int64(int col, qint64 fallback = 0) const;
    // The raw UTF-8 bytes of a text column (valid until the next step).
    std::string_view utf8(int col) const;
    // Whether a column holds a number or text that is one (for rows written
    // by other programs; the app stores numbers as numbers).
    bool isNumeric(int col) const;

private:
    Statement* st_;
    std::unique_ptr<Statement> owned_;  // a one-off statement for a nested use
    sqlite3_stmt* s_;
    QString operation_;
};

// One connection to one SQLite file, used from one thread at a time. Opens
// read-write (creating the file), in WAL mode with synchronous=FULL and a
// busy timeout, keeps prepared statements per SQL text, and runs
// transactions that nest as savepoints. Opened read-only it writes nothing
// at all: no journal switch, no file created.
class SqliteConnection {
public:
    enum class Access { ReadWrite, ReadOnly };

    // Opens the file. Throws DbError("Open", path, message) when SQLite
    // cannot open it or it is not a database; nothing is written to such a
    // file. beforeWriting may refuse the file (by throwing) after it was
    // read and before the first write (switching the journal to WAL).
    explicit SqliteConnection(const QString& path,
                              const std::function<void(SqliteConnection&)>& beforeWriting = {},
                              Access access = Access::ReadWrite);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    // A run of the kept statement for this SQL text, prepared on first use.
    // While that statement is being stepped (a nested use of the same SQL)
    // the run gets a fresh statement of its own, dropped afterwards.
    Query query(const QString& operation, std::string_view sql);

    // Runs one or more statements without keeping them (schema, pragmas).
    void exec(const QString& operation, const QString& sql);
    // The first column of the first row as an integer, or fallback.
    qint64 scalar(const QString& operation, const QString& sql, qint64 fallback = 0);

    // Runs work inside one transaction: BEGIN IMMEDIATE when none is open,
    // a savepoint inside one. Kept when work returns, undone when it throws.
    void transaction(const std::function<void()>& work);
    int transactionDepth() const { return depth_; }

    // Forgets every kept statement (after the schema changed under them).
    void clearStatements();

    bool readOnly() const { return access_ == Access::ReadOnly; }
    // Stops every write on this connection (PRAGMA query_only) while a
    // reason is set; a refused write then fails with that reason. None:
    // writes go through again.
    void stopWrites(const std::optional<QString>& reason);
    const std::optional<QString>& writesStopped() const { return writesStopped_; }

    [[noreturn]] void fail(const QString& operation) const;
    [[noreturn]] void fail(const QString& operation, const QString& message, int code = 0) const;
    QString lastMessage() const;

private:
    QString path_;
    Access access_ = Access::ReadWrite;
    std::optional<QString> writesStopped_;
    sqlite3* db_ = nullptr;
    int depth_ = 0;
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::unique_ptr<Statement>, TextHash, std::equal_to<>> statements_;

    std::unique_ptr<Statement> prepare(const QString& operation, std::string_view sql);
    // The first column of the first row as text (pragmas at open).
    QString scalarText(const QString& sql);
    void beginImmediate();
};

}  // namespace tijorix
