#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace tijorix {

class SqliteConnection;

// The sector counters' tables as the full backup carries them: every row of
// a business, column by column, in the order it was written (the counters
// show some lists newest first by that order, so a restore keeps it).
namespace sectorbackup {

// The tables, in the order the backup lists them.
const QStringList& tables();

// The rows of `table` (one of tables()) filed under `businessId`, oldest
// first, keyed by column: integers and reals as numbers, text as text, NULL
// as an invalid value.
QList<QVariantMap> rows(SqliteConnection& conn, const QString& table, const QString& businessId);

// Inserts rows into `table` (one of tables()): the table's own columns only,
// values bound. A key that is not a column of the table, a row that breaks a
// constraint or a clash of keys throws, and nothing of the caller's
// transaction stays.
void insert(SqliteConnection& conn, const QString& table, const QList<QVariantMap>& rows);

}  // namespace sectorbackup
}  // namespace tijorix
