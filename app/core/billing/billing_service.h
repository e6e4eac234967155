#pragma once

#include "db/write_mode.h"

#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"

#include <QList>
#include <QString>
#include <optional>

namespace tijorix {

class DbService;

// One line of a bill as the owner gives it; its HSN code, amount and tax
// split are worked out when the invoice is issued.
struct BillLine {
    QString item;
    double qty = 1;
    double rate = 0;
    double gstRate = 18;
};

// A bill to be issued as a tax invoice.
struct Bill {
    // Set: the stored invoice of this business to issue again with these
    // contents (its number and date stay). Unset: a new invoice.
    std::optional<QString> invoiceId;
    std::optional<QString> customerId;
    QString customerName;  // blank: "Counter Sale"
    std::optional<QString> customerGstin;
    std::optional<QString> customerPhone;
    QString status = QStringLiteral("PAID");  // "PAID" or "CREDIT"
    QString placeOfSupply;                    // GST state code of the place of supply
    QList<BillLine> lines;
};

// What storing an invoice wrote.
struct StoredInvoice {
    Invoice invoice;
    InvoiceLines lines;
    LedgerEntry entry;
    QStringList movedCustomers;  // customers whose balance changed
    QStringList movedItems;      // items whose stock changed
};

// Whether storing an invoice moves the stock of the items its lines name.
enum class StockMove {
    Lines,  // each line naming a stored item lowers its stock by the quantity
    None,   // the stock is kept by the caller (generated sample books)
};

// Invoices with their lines, their ledger entry and the balances they move.
class BillingService {
public:
    explicit BillingService(DbService& db);

    // Builds the lines and totals of the bill, takes the next invoice number
    // and stores invoice, lines, entry and balances, all in one transaction:
    // two writers on the same file never issue the same number. Throws
    // DbError (nothing stored), std::invalid_argument for a bill without
    // lines or an invoiceId the business does not hold.
    StoredInvoice issueInvoice(const Business& business, const Bill& bill, const QList<Item>& items);

    // Stores an invoice built elsewhere with its lines and its ledger entry
    // ("e_" + invoice id) and moves the customers' balances by what changed
    // since the stored version: one transaction (a savepoint when called
    // inside one). Insert: a new invoice, whose id must not be stored yet;
    // Replace: the invoice saved again by its id (its entry is replaced).
    //
    // Each line whose name is a stored item's of the business (the same name,
    // or with other capitals or spaces around it) lowers that item's stock by
    // its quantity; a line naming none moves no stock. Saving again moves the
    // stock by the difference from the stored lines only. Stock stays within
    // 0 to 999999.
    //
    // A paid invoice's entry carries `paidBy` as its payment mode ("CASH" or
    // "UPI"); an unpaid one's is "CREDIT".
    StoredInvoice storeInvoice(const Invoice& invoice, const InvoiceLines& lines, WriteMode mode,
                               StockMove stock = StockMove::Lines, const QString& paidBy = QStringLiteral("CASH"));

private:
    DbService& db_;
};

}  // namespace tijorix
