#pragma once

#include "db/write_mode.h"

#include "records/invoice.h"
#include "records/invoice_line.h"

#include <QList>

namespace tijorix {

class SqliteConnection;

// The invoices and invoice_items tables.
class InvoiceRepository {
public:
    explicit InvoiceRepository(SqliteConnection& conn) : conn_(conn) {}

    // Newest first by invoice date and time.
    QList<Invoice> list(const QString& businessId, int limit);
    std::optional<Invoice> byId(const QString& id);
    // In storage order.
    QList<StoredInvoiceLine> lines(const QString& invoiceId);
    // Header (a new invoice: Insert, a stored id is an error; a deliberate
    // re-save: Replace by id) and its lines,
    // which replace any stored before, numbered invoice id + "_1", "_2" ...
    // The caller holds the transaction.
    void save(const Invoice& invoice, const QList<StoredInvoiceLine>& lines, WriteMode mode);
    // "25-26/0013" for the current financial year of `today`.
    QString nextNumber(const QString& businessId, const QDate& today);

private:
    SqliteConnection& conn_;
};

}  // namespace tijorix
