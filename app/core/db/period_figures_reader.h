#pragma once

#include "records/period_figures.h"

#include <QDate>
#include <QString>

namespace tijorix {

class DbService;

// The sums the screens show besides the all-time totals: the ledger by type
// for today, this month so far and the same days of last month, and the
// invoices' count, billed total and tax. Every figure is an SQL aggregate
// over the whole file (the ledger and invoice repositories' reads on the
// service's connection), never a sum over the lists held in memory.
class PeriodFiguresReader {
public:
    explicit PeriodFiguresReader(DbService& db) : db_(db) {}

    PeriodFigures read(const QString& businessId, const QDate& today);
    // The ledger's three spans, or the invoices' three sums, of `f` as of
    // `today` (f.today is set too): a write of entries alone leaves the
    // invoices' sums as they are, and the other way round.
    void readLedger(PeriodFigures& f, const QString& businessId, const QDate& today);
    void readInvoices(PeriodFigures& f, const QString& businessId, const QDate& today);
    // Entries made on local dates from `from` up to, not including, `end`.
    LedgerTotals ledger(const QString& businessId, const QDate& from, const QDate& end);
    // Every invoice of the business, or those dated in [from, end) when both
    // dates are valid.
    InvoiceTotals invoices(const QString& businessId, const QDate& from = {}, const QDate& end = {});

private:
    DbService& db_;
};

}  // namespace tijorix
