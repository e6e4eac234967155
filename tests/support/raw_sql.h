#pragma once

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

}  // namespace tijorix::testing
