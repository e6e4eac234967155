#pragma once

#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "inventory/stock_update.h"
#include "records/party.h"
#include "state/write_result.h"

#include <functional>
#include <optional>

namespace tijorix {

class BillingService;
class DbService;
class ShopData;
struct Bill;
struct DraftEntry;
struct HsnMatch;
struct StoredInvoice;

// The bookkeeping operations of the active business. Each is one
// transaction: the entry, the balances and the stock it writes are all
// stored or, when any write fails, none of them (the DbError is passed on).
// They neither speak, raise notices nor touch the cached lists: they return
// what they wrote, and the caller follows it after the commit.
class Bookkeeping {
public:
    Bookkeeping(DbService& db, BillingService& billing, const ShopData& shop);

    WriteResult addManual(EntryType type, const std::optional<QString>& description,
                          const std::optional<QString>& category, double amount,
                          const std::optional<QString>& customerId, const std::optional<QString>& supplierId);
    // Saves the supplier as given, then its payment as an expense that lowers
    // what the shop owes it.
    WriteResult recordSupplierPayment(const Supplier& supplier, double amount);
    // An entry drafted from speech or a scanned receipt. A stock update
    // naming no item writes nothing (matchedItem is then empty).
    WriteResult commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId);
    // A stock count: each line sets its item's stock to the counted quantity
    // (clamped 0..999999) and, when a unit was spoken, its unit; a line
    // without an item makes one. A count naming the same item (or the same
    // new name) twice applies the later line once. `applied` gets the items
    // as stored.
    WriteResult applyStockCount(const QList<StockUpdate>& updates, QList<Item>& applied);
    WriteResult saveInvoice(const Invoice& invoice, const InvoiceLines& lines, InvoiceLines* storedLines = nullptr);
    WriteResult issueInvoice(const Bill& bill, StoredInvoice& issued);
    WriteResult saveCustomer(const Customer& c);
    WriteResult saveSupplier(const Supplier& s);
    WriteResult saveItem(const Item& i);
    // Moves the stored stock by delta, clamped to 0-999999, in one statement.
    WriteResult stepItemStock(const QString& id, double delta);
    WriteResult deleteItem(const QString& id);
    WriteResult saveItemFromHsn(const HsnMatch& match, const QString& name, Item& saved);

private:
    // Runs the writes in one transaction, reading the write counters just
    // before and just after them inside it.
    WriteResult run(Changes changed, const std::function<void(WriteResult&)>& writes);
    LedgerEntry storeEntry(LedgerEntry e, WriteResult& r);

    DbService& db_;
    BillingService& billing_;
    const ShopData& shop_;
};

}  // namespace tijorix
