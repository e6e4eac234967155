#pragma once

#include <QString>
#include <stdexcept>

namespace tijorix {

// A failure of the database layer: the operation, the file and SQLite's own
// message ("file is not a database", "UNIQUE constraint failed: ...").
class DbError : public std::runtime_error {
public:
    DbError(const QString& operation, const QString& filePath, const QString& sqliteMessage)
        : std::runtime_error(QStringLiteral("%1 failed on %2: %3")
                                 .arg(operation, filePath, sqliteMessage)
                                 .toStdString()),
          operation_(operation), filePath_(filePath), sqliteMessage_(sqliteMessage) {}

    const QString& operation() const { return operation_; }
    const QString& filePath() const { return filePath_; }
    const QString& sqliteMessage() const { return sqliteMessage_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    QString operation_;
    QString filePath_;
    QString sqliteMessage_;
};

}  // namespace tijorix
