#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tijorix::testing {

// Runs SQL on a database file through a connection of its own (SQLite's C
// API), beside whatever the code under test holds open: for planting
// triggers that fail a write, damaging rows, or reading back what was stored.
// Throws std::runtime_error with SQLite's message on failure.
void execSql(const QString& dbPath, const QString& sql);
// The first column of the first row of a query, or an invalid QVariant
// when it returns no row.
QVariant querySingle(const QString& dbPath, const QString& sql);
// Every row of a query, columns joined with '|' (NULL as "NULL").
QStringList queryRows(const QString& dbPath, const QString& sql);
// Overwrites the root page of `table` in a closed file (checkpointed, no
// WAL) with noise, as a damaged disk sector would: the file still opens,
// reading that table fails with "database disk image is malformed".
// Returns the file's bytes after the damage.
QByteArray damageTable(const QString& dbPath, const QString& table);
// The SHA-256 of a file's bytes (empty for a missing file).
QByteArray fileDigest(const QString& path);

}  // namespace tijorix::testing
