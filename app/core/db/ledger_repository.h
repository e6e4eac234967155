#pragma once

#include "db/write_mode.h"

#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/period_figures.h"

#include <QList>

namespace tijorix {

class SqliteConnection;

// The entries table and the running totals kept from it.
class LedgerRepository {
public:
    explicit LedgerRepository(SqliteConnection& conn) : conn_(conn) {}

    // A new entry (Insert: a stored id is an error), or the entry of an
    // invoice saved again (Replace by id: the invoice keeps one entry).
    void add(const LedgerEntry& e, WriteMode mode);
    // Newest first. A row that cannot become an entry fails the whole list
    // (RowConversionError).
    QList<LedgerEntry> recent(const QString& businessId, int limit);
    void adoptOrphans(const QString& businessId);
    DashboardStats stats(const QString& businessId);
    // Sums by type of the entries made on local dates from `from` up to, not
    // including, `end`.
    LedgerTotals totals(const QString& businessId, const QDate& from, const QDate& end);
    SalesTrend salesTrend(const QString& businessId, const QDate& from, const QDate& today);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
