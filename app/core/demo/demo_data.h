#pragma once

#include "foundation/timestamp.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <stdexcept>

namespace tijorix {

class DbService;

// What to generate for one sample shop. Counts are records; ledger entries
// include the one "invoice" sale entry of every invoice (see DemoData).
struct DemoOptions {
    qint64 entries = 10000;       // ledger entries in total, invoice entries included
    int customers = 5000;
    int suppliers = 8;
    int items = 10000;
    double invoiceRatio = 0.1;    // invoices = round(entries * invoiceRatio), at most entries
    int linesPerInvoice = 3;
    int months = 12;              // entries fall on the days of this many months before now
    quint64 seed = 20250401;
    int batchSize = 10000;        // records written per transaction
    QString ownerId = QStringLiteral("local_user");  // the business id is "biz_" + ownerId
    QString businessName = QStringLiteral("Shree Ganesh Kirana Stores");
    // The moment the sample books end; none: Platform::clock().now().
    std::optional<Timestamp> now;
    // Called after every batch with records written so far and the total.
    std::function<void(qint64 done, qint64 total)> progress;

    // A small, realistic kirana shop for trying the app: 25 customers,
    // 8 suppliers, the 60 catalogue items, 400 entries of which 40 invoices.
    static DemoOptions demo();
    // A large shop for measurements: 5,000 customers, 10,000 items.
    static DemoOptions bench(qint64 entries);
};

// What was written.
struct DemoResult {
    QString businessId;
    int customers = 0;
    int suppliers = 0;
    int items = 0;
    qint64 entries = 0;       // all ledger entries, invoice entries included
    qint64 invoices = 0;
    qint64 invoiceLines = 0;
};

// Options that cannot make a shop (negative counts, a ratio outside 0..1, an
// empty owner id), or a database that already holds a business or records of
// this business id. Nothing has been written when it is thrown.
class DemoDataError : public std::runtime_error {
public:
    explicit DemoDataError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Fills one business with sample books, through the same DbService save
// operations the app uses, so the rows are exactly what the app writes.
//
// - Business: name, GSTIN of state 27, a Pune address, phone, UPI id, retail.
// - Customers with Indian names and phones; some owe udhaar, a few have paid
//   an advance (negative balance); some are businesses with a GSTIN.
// - Suppliers (distributors) with payables.
// - Items from a kirana catalogue of 60 products with HSN code, selling and
//   purchase rate, GST 0/5/12/18/28, unit, stock and reorder level, some low on
//   stock. Past 60, the catalogue repeats with a pack number ("... #2").
// - Ledger entries on the past days before now (shop hours 08:00-21:30), each
//   at its own microsecond: sales, expenses, purchases and payments received,
//   with categories, CASH/UPI/CREDIT, sources manual/voice, voucher numbers
//   "V-" + (milliseconds mod 10000), customer and supplier links.
// - Invoices: round(entries * invoiceRatio) of the entry slots are invoices
//   with linesPerInvoice lines; each has its "invoice" sale entry with id
//   "e_" + invoice id and the invoice number as voucher, counted among
//   `entries`. Numbers run per financial year ("25-26/0001") in date order;
//   sales inside state 27 split GST into CGST and SGST, sales to a customer
//   with a GSTIN of another state carry IGST; every line stores its own tax.
//
// Ids are the prefix ("biz_", "cust_", "supp_", "item_", "e_", "inv_")
// followed by a time in microseconds: an entry's or invoice's own time
// (strictly increasing), and for parties and items a time on the day before
// the first entry. All of it lies before now, so ids the app makes later
// never collide with them. The same seed and the same now give the same rows.
//
// Sample data is only added to a database without any business (see
// DemoDataError). Records are written in batches of batchSize (savepoints),
// the business row last, all in one transaction: a failure midway (a
// DbError, an exception from the progress callback, a killed process)
// leaves nothing written, and a later seed starts afresh.
class DemoData {
public:
    static DemoResult seed(DbService& db, const DemoOptions& opt);
};

}  // namespace tijorix
