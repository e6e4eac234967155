#pragma once

#include <QString>
#include <stdexcept>

namespace tijorix {

// A failure of the database layer: the operation, the file and SQLite's own
// message ("file is not a database", "UNIQUE constraint failed: ...").
class DbError : public std::runtime_error {
public:
    // code: SQLite's extended result code when SQLite reported the failure,
    // 0 for the checks of this app (a folder in place of the file, ...).
    DbError(const QString& operation, const QString& filePath, const QString& sqliteMessage, int code = 0)
        : std::runtime_error(QStringLiteral("%1 failed on %2: %3")
                                 .arg(operation, filePath, sqliteMessage)
                                 .toStdString()),
          operation_(operation), filePath_(filePath), sqliteMessage_(sqliteMessage), code_(code) {}

    const QString& operation() const { return operation_; }
    const QString& filePath() const { return filePath_; }
    const QString& sqliteMessage() const { return sqliteMessage_; }
    QString message() const { return QString::fromStdString(what()); }
    int code() const { return code_; }
    // The disk (or the user's quota) is full: SQLITE_FULL.
    bool isDiskFull() const { return (code_ & 0xff) == 13; }

private:
    QString operation_;
    QString filePath_;
    QString sqliteMessage_;
    int code_ = 0;
};

}  // namespace tijorix
