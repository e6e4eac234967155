#pragma once

#include "foundation/timestamp.h"

#include <QDate>
#include <QHash>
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
    // A kirana's day: about this many entries (bills, payments, costs,
    // restocks) a day. The books span entries / entriesPerDay days up to and
    // including today, at most maxDays; a bigger shop then gets busier days.
    int entriesPerDay = 40;
    int maxDays = 730;
    quint64 seed = 20250401;
    int batchSize = 10000;        // records written per transaction
    QString ownerId = QStringLiteral("local_user");  // the business id is "biz_" + ownerId
    QString businessName = QStringLiteral("Shree Ganesh Kirana Stores");
    // The moment the sample books end; none: Platform::clock().now().
    std::optional<Timestamp> now;
    // Called after every batch with records written so far and the total.
    std::function<void(qint64 done, qint64 total)> progress;

    // A realistic kirana shop for trying the app: by default 400 entries (of
    // which 40 invoices) over the last ten days, 25 customers, 8 suppliers and
    // the 60 catalogue items. More entries make a longer history (up to two
    // years), more customers (one per 16 entries, at most 5,000), more
    // suppliers and, past 20,000 entries, more items.
    static DemoOptions demo(qint64 entries = 400);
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
    QDate firstDay;           // the day of the first entry; the last is today
    // What the books started from, before the first entry: each customer's
    // and supplier's balance and each item's stock, by id. The stored
    // balances and stock are these moved by the entries (see DemoData).
    QHash<QString, double> openingBalances;
    QHash<QString, double> openingStock;
};

// Options that cannot make a shop (negative counts, a ratio outside 0..1, an
// empty owner id), or a database that already holds a business or records of
// this business id. Nothing has been written when it is thrown.
class DemoDataError : public std::runtime_error {
public:
    explicit DemoDataError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Fills one business with sample books, through the same DbService
// operations the app's bookkeeping uses (an entry with its balance and stock
// adjustments, an invoice through BillingService::storeInvoice), so the rows
// and every figure derived from them are exactly what the app would hold
// after the same work at the counter.
//
// - Business: name, GSTIN of state 27, a Pune address, phone, UPI id, retail.
// - Customers with Indian names and phones, opening udhaar or an advance;
//   some are businesses with a GSTIN. Suppliers (distributors) with opening
//   payables. Items from a kirana catalogue of 60 products with HSN code,
//   selling and purchase rate, GST 0/5/12/18/28, unit, opening stock and a
//   reorder level sized to how fast they sell. Past 60, the catalogue repeats
//   with a pack number ("... #2").
// - Every day from firstDay to today has entries, dozens a day (busier at
//   weekends and in the morning and evening rush), in shop hours 08:00-22:00
//   and on today only before now. The first entry of a day is a sale.
// - Counter sales "<item> x <qty>" lower the item's stock by qty (never more
//   than is on hand); paid in cash or UPI, or on credit to a customer, which
//   raises the customer's balance (only credit sales name a customer).
// - Payments received from customers who owe lower their balance (now and
//   then beyond it: an advance).
// - Restocks: an item that falls to its reorder level is bought again from
//   its distributor a day or two later, a purchase "<item> x <qty> from
//   <supplier>" at the purchase rate that raises its stock; bought on credit
//   it names the supplier and raises what the shop owes. Vendor payments
//   ("supplier_payment", part of what is owed) lower it.
// - Other expenses: chai, transport, carry bags and the like on any day;
//   rent, salary, broadband and electricity once a month from their due day
//   (in the months whose due day lies inside the books).
// - Invoices: round(entries * invoiceRatio) of the entries are invoices
//   with linesPerInvoice lines; each has its "invoice" sale entry with id
//   "e_" + invoice id, counted among `entries`. Numbers run per financial
//   year ("25-26/0001") in date order; sales inside state 27 split GST into
//   CGST and SGST, sales to a customer with a GSTIN of another state carry
//   IGST. An unpaid invoice raises its customer's balance; invoices do not
//   move stock (as in the app).
//
// So: balance = opening + credit sales - payments (customers), opening +
// credit purchases - vendor payments (suppliers); stock = opening + restocked
// - sold; the running totals equal the sums of the rows.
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
