/*
 * Gathers a business's ledger and invoice sums for the periods around a given day by asking the
 * two repositories for totals over date spans. A full read fills both halves of one PeriodFigures,
 * and either half can be refreshed alone. Both halves write the shared f.today, so when the day
 * changes both have to be read again to stay in step.
 */
#include "db/period_figures_reader.h"

#include "db/db_service.h"
#include "db/invoice_repository.h"
#include "db/ledger_repository.h"

namespace tijorix {

LedgerTotals PeriodFiguresReader::ledger(const QString& businessId, const QDate& from, const QDate& end) {
    return LedgerRepository(db_.connection()).totals(businessId, from, end);
}

InvoiceTotals PeriodFiguresReader::invoices(const QString& businessId, const QDate& from, const QDate& end) {
    return InvoiceRepository(db_.connection()).totals(businessId, from, end);
}

PeriodFigures PeriodFiguresReader::read(const QString& businessId, const QDate& today) {
    PeriodFigures f;
    readLedger(f, businessId, today);
    readInvoices(f, businessId, today);
    return f;
}

void PeriodFiguresReader::readLedger(PeriodFigures& f, const QString& businessId, const QDate& today) {
    f.today = today;
    // Cleared before the date check, so an invalid day leaves empty figures instead of those of an
    // earlier read.
    f.ledgerToday = f.ledgerMonth = f.ledgerLastMonth = {};
    if (!today.isValid()) return;
    // Spans exclude their end, so tomorrow is passed to count today: on 15 March the month runs
    // from 1 March up to, not including, 16 March.
    const QDate tomorrow = today.addDays(1);
    LedgerRepository ledger(db_.connection());
    f.ledgerToday = ledger.totals(businessId, today, tomorrow);
    f.ledgerMonth = ledger.totals(businessId, PeriodFigures::monthStart(today), tomorrow);
    f.ledgerLastMonth =
        ledger.totals(businessId, PeriodFigures::lastMonthStart(today), PeriodFigures::lastMonthEnd(today));
}

void PeriodFiguresReader::readInvoices(PeriodFigures& f, const QString& businessId, const QDate& today) {
    f.today = today;
    f.invoicesAll = f.invoicesMonth = f.invoicesLastMonth = {};
    if (!today.isValid()) return;
    const QDate tomorrow = today.addDays(1);
    InvoiceRepository invoices(db_.connection());
    // Without dates the sum covers the business's whole invoice history.
    f.invoicesAll = invoices.totals(businessId);
    f.invoicesMonth = invoices.totals(businessId, PeriodFigures::monthStart(today), tomorrow);
    f.invoicesLastMonth =
        invoices.totals(businessId, PeriodFigures::lastMonthStart(today), PeriodFigures::lastMonthEnd(today));
}

}  // namespace tijorix
