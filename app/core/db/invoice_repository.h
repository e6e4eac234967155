#pragma once

#include "db/write_mode.h"

#include "records/invoice.h"
#include "records/invoice_line.h"
#include "records/period_figures.h"

#include <QList>

namespace tijorix {

// One invoice number and how many invoices of the business carry it.
struct InvoiceNumberUse {
    QString businessId;
    QString invoiceNo;
    int count = 0;
    bool operator==(const InvoiceNumberUse&) const = default;
};

class SqliteConnection;

// The invoices and invoice_items tables.
class InvoiceRepository {
public:
    explicit InvoiceRepository(SqliteConnection& conn) : conn_(conn) {}

    // Newest first by invoice date and time.
    QList<Invoice> list(const QString& businessId, int limit);
    std::optional<Invoice> byId(const QString& id);
    // In storage order.
    QList<InvoiceLine> lines(const QString& invoiceId);
    // Header (a new invoice: Insert, a stored id is an error; a deliberate
    // re-save: Replace by id) and its lines,
    // which replace any stored before, numbered invoice id + "_1", "_2" ...
    // A number that another invoice of the business has is refused
    // (DbError); the number's year and sequence are stored beside it by the
    // file's triggers.
    // The caller holds the transaction.
    void save(const Invoice& invoice, const QList<InvoiceLine>& lines, WriteMode mode);
    // Count, billed total and tax of every invoice of the business, or of
    // those dated from `from` up to, not including, `end` when both are valid.
    InvoiceTotals totals(const QString& businessId, const QDate& from = {}, const QDate& end = {});
    // "25-26/0013" for the current financial year of `today`.
    QString nextNumber(const QString& businessId, const QDate& today);
    // Numbers that more than one invoice of a business carries.
    QList<InvoiceNumberUse> duplicateNumbers();

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
