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
    f.today = today;
    if (!today.isValid()) return f;
    const QDate tomorrow = today.addDays(1);
    const QDate month = PeriodFigures::monthStart(today);
    const QDate lastFrom = PeriodFigures::lastMonthStart(today);
    const QDate lastEnd = PeriodFigures::lastMonthEnd(today);
    LedgerRepository ledger(db_.connection());
    InvoiceRepository invoices(db_.connection());
    f.ledgerToday = ledger.totals(businessId, today, tomorrow);
    f.ledgerMonth = ledger.totals(businessId, month, tomorrow);
    f.ledgerLastMonth = ledger.totals(businessId, lastFrom, lastEnd);
    f.invoicesAll = invoices.totals(businessId);
    f.invoicesMonth = invoices.totals(businessId, month, tomorrow);
    f.invoicesLastMonth = invoices.totals(businessId, lastFrom, lastEnd);
    return f;
}

}  // namespace tijorix
