/*
 * Turns one bookkeeping request at a time into checked database writes and a WriteResult telling
 * the caller which lists and records moved. Amounts and quantities are checked and records built
 * first, from the lists ShopData holds in memory; the writes then go through run(), which wraps
 * them in one transaction. ShopData is only read here, so the cached lists still show the old
 * values when a method returns, and the caller has to bring them up to date from the result.
 * Changed ids go into the result's customers, suppliers and items, while reload names lists to be
 * read again.
 */
#include "state/bookkeeping.h"

#include "ai/draft_entry.h"
#include "billing/billing_service.h"
#include "billing/hsn_match.h"
#include "db/db_service.h"
#include "foundation/amount_limits.h"
#include "foundation/ids.h"
#include "foundation/money.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/shop_data.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tijorix {

namespace {

// The voucher number is the clock's milliseconds modulo 10000, without padding: 1700000012345
// gives "V-2345" and 1700000010045 gives "V-45".
QString voucherNow() {
    return QStringLiteral("V-") + QString::number(Platform::clock().now().millis() % 10000);
}

// The most a counted stock can be, as every stock change of the shop.
constexpr double kMaxCountedStock = 999999.0;

// An id that is present but empty counts as no id, so no balance is moved for it.
bool given(const std::optional<QString>& id) { return id && !id->isEmpty(); }

using amounts::Sign;

// An entry's amount: a payment must be more than zero; no entry is negative.
void checkEntryAmount(EntryType type, double amount) {
    // A sale or expense of 0 passes, while a payment received of 0 is refused.
    if (type == EntryType::paymentReceived)
        amounts::requireMoney(amount, Sign::Positive, QStringLiteral("Payment"));
    else
        amounts::requireMoney(amount, Sign::NonNegative, QStringLiteral("Entry"));
}

// Checks the whole item as it would be stored, so callers run it after merging new values into a
// held item and before opening the transaction.
void checkItem(const Item& i) {
    const QString what = QStringLiteral("Item");
    amounts::requireMoney(i.rate, Sign::NonNegative, what);
    amounts::requireMoney(i.purchaseRate, Sign::NonNegative, what);
    amounts::requireGstRate(i.gstRate, what);
    amounts::requireQuantity(i.stock, Sign::NonNegative, what);
    amounts::requireQuantity(i.reorderThreshold, Sign::NonNegative, what);
}

// A record the shop holds is saved again by its id; any other is new and is
// inserted, so that a new record can never replace a stored one.
template <class T>
bool holds(const QList<T>& list, const QString& id) {
    // The search covers the list in memory, not the database; the save methods choose between
    // insert and replace by its answer.
    return std::any_of(list.begin(), list.end(), [&](const T& t) { return t.id == id; });
}

}  // namespace

Bookkeeping::Bookkeeping(DbService& db, BillingService& billing, const ShopData& shop)
    : db_(db), billing_(billing), shop_(shop) {}

// Every write in this class passes through here. The callback does the database work and may add
// to the result, including further flags in changed beyond those passed in.
WriteResult Bookkeeping::run(Changes changed, const std::function<void(WriteResult&)>& writes) {
    WriteResult r;
    r.changed = changed;
    db_.inTransaction([&] {
        // Both version readings are taken inside the transaction, so they bracket exactly what the
        // callback wrote. If the callback throws, the second reading is never made and no result
        // reaches the caller.
        r.before = db_.listVersions();
        writes(r);
        r.after = db_.listVersions();
    });
    return r;
}

// Must be called from inside a run() callback, so that the entry commits or fails together with
// the balance and stock changes beside it.
LedgerEntry Bookkeeping::storeEntry(LedgerEntry e, WriteResult& r) {
    db_.addEntry(e);
    r.entry = e;
    r.changed |= Change::Entries | Change::Figures;
    return e;
}

WriteResult Bookkeeping::addManual(EntryType type, const std::optional<QString>& description,
                                   const std::optional<QString>& category, double amount,
                                   const std::optional<QString>& customerId,
                                   const std::optional<QString>& supplierId) {
    // Checked before anything is built, so a refused amount never opens a transaction.
    checkEntryAmount(type, amount);
    LedgerEntry e;
    e.id = ids::micro(QString::fromLatin1(ids::kEntry));
    e.businessId = shop_.businessId();
    e.type = type;
    e.amount = amount;
    e.description = description;
    e.category = category;
    e.customerId = customerId;
    e.supplierId = supplierId;
    e.source = QStringLiteral("manual");
    e.paymentMode = QStringLiteral("CASH");
    e.voucherNo = voucherNow();
    e.createdAt = Platform::clock().now();
    return run(Change::Entries | Change::Figures, [&](WriteResult& r) {
        storeEntry(e, r);
        if (given(customerId)) {
            // A customer's balance is what they owe: a sale of 500 adds 500, and any other type
            // lowers it, so a payment of 200 then leaves 300.
            db_.adjustCustomerBalance(*customerId, type == EntryType::sale ? amount : -amount);
            r.customers << *customerId;
            r.changed |= Change::Customers;
        }
        if (given(supplierId)) {
            // The mirror of the customer side: a purchase raises the supplier's balance and any
            // other type lowers it. recordSupplierPayment() relies on this by passing an expense.
            db_.adjustSupplierBalance(*supplierId, type == EntryType::purchase ? amount : -amount);
            r.suppliers << *supplierId;
            r.changed |= Change::Suppliers;
        }
    });
}

WriteResult Bookkeeping::recordSupplierPayment(const Supplier& supplier, double amount) {
    amounts::requireMoney(amount, Sign::Positive, QStringLiteral("Payment"));
    WriteResult out;
    // The supplier save and the payment are one operation: a nested
    // transaction here is a savepoint of the outer one.
    db_.inTransaction([&] {
        // The supplier is stored as given, but with the balance the books
        // hold: a copy taken before another purchase or payment would
        // otherwise put its old balance back and undo them.
        Supplier kept = supplier;
        if (const auto stored = db_.getSupplier(supplier.id)) kept.balance = stored->balance;
        // The supplier has to be saved first, with its stored balance; addManual() then subtracts
        // the payment from that balance. In the other order the save would write the balance from
        // before the payment back over it.
        const WriteResult saved = saveSupplier(kept);
        out = addManual(EntryType::expense, QStringLiteral("Vendor Payment: ") + supplier.name,
                        QStringLiteral("supplier_payment"), amount, std::nullopt, supplier.id);
        // The result of addManual() starts its versions after the supplier save. Taking before
        // from the save makes the span cover both writes; after is already that of the later one.
        // The flags are merged because only the save asks for a reload.
        out.before = saved.before;
        out.changed |= saved.changed;
        out.reload |= saved.reload;
    });
    return out;
}

// Handles a draft in three ways: inventoryAdd creates or tops up an item, stockUpdate shifts the
// stock of an existing one, and the remaining types store a ledger entry with its stock and
// balance effects.
WriteResult Bookkeeping::commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId) {
    const QString itemName = draft.item;
    const QString what = QStringLiteral("Entry");
    // In a stock update the quantity is a change and may be negative, such as -3 for three pieces
    // gone; in the other types the direction comes from the type, so a negative quantity is
    // refused.
    amounts::requireQuantity(draft.quantity, draft.type == EntryType::stockUpdate ? Sign::Any : Sign::NonNegative,
                             what);
    if (draft.type != EntryType::inventoryAdd && draft.type != EntryType::stockUpdate)
        checkEntryAmount(draft.type, draft.amount);
    if (draft.type == EntryType::inventoryAdd) {
        amounts::requireMoney(money::roundPaise(draft.amount), Sign::NonNegative, what);
        amounts::requireMoney(money::roundPaise(draft.rate), Sign::NonNegative, what);
        // Adding stock needs the exact name, whereas stock updates, sales and purchases below
        // accept a loose match.
        const auto found = shop_.findItemExact(itemName);
        Item i;
        if (found) {
            // An absolute value from the item held: the rest of the row stays.
            i = *found;
            // With 12 held and 5 added, 17 is stored. A draft without a rate or unit leaves the
            // held ones alone.
            i.stock = i.stock + draft.quantity;
            if (draft.rate > 0) i.rate = money::roundPaise(draft.rate);
            if (!draft.unit.isEmpty()) i.unit = draft.unit;
        } else {
            // A rate worked out from amount / quantity is kept to the paisa.
            const double price = money::roundPaise(draft.rate > 0 ? draft.rate : draft.amount);
            i.id = ids::milli(QString::fromLatin1(ids::kItem));
            i.businessId = shop_.businessId();
            i.name = itemName;
            i.hsn = QStringLiteral("2106");
            i.rate = price;
            // The purchase rate starts at 80% of the price, to the paisa: 49.99 gives 39.992,
            // stored as 39.99.
            i.purchaseRate = money::roundPaise(0.8 * price);
            i.gstRate = 18;
            // A new item drafted with quantity 0 starts with 10 in stock; negative quantities were
            // refused above.
            i.stock = draft.quantity > 0 ? draft.quantity : 10;
            i.reorderThreshold = 5;
            i.unit = draft.unit;
        }
        // Checks the merged item, so a top-up is also refused when the sum of held and added stock
        // is out of range.
        checkItem(i);
        return run(Change::Items, [&](WriteResult& r) {
            if (found)
                db_.saveItem(i);
            else
                db_.addItem(i);
            r.items << i.id;
            if (!found) r.reload |= Change::Items;  // a new name takes its place in the list
        });
    }

    if (draft.type == EntryType::stockUpdate) {
        const auto found = shop_.findItemLoose(itemName);
        // With no matching item nothing is written and no transaction is opened; the empty result
        // has no matchedItem.
        if (!found) return WriteResult{};
        WriteResult r = run(Change::Items, [&](WriteResult& w) {
            db_.adjustItemStock(found->id, draft.quantity);
            w.items << found->id;
        });
        // This is the item as looked up before the change, so its stock is still the old figure.
        r.matchedItem = found;
        return r;
    }

    // sale, expense, purchase, paymentReceived
    LedgerEntry e;
    e.id = ids::micro(QString::fromLatin1(ids::kEntry));
    e.businessId = shop_.businessId();
    // A spoken payment is stored as a payment received: money in for the day
    // book, never a sale (older versions stored it as a sale of category
    // "payments", which the statements leave out of sales).
    e.type = draft.type;
    e.amount = draft.amount;
    e.description = itemName.isEmpty() ? entryTypeName(draft.type) : itemName;
    if (draft.category && !draft.category->isEmpty())
        e.category = *draft.category;
    else
        e.category = draft.type == EntryType::sale              ? QStringLiteral("sales")
                     : draft.type == EntryType::paymentReceived ? QStringLiteral("payments")
                                                                : QStringLiteral("general");
    e.customerId = customerId;
    e.source = QStringLiteral("voice");
    e.paymentMode = QStringLiteral("CASH");
    e.voucherNo = voucherNow();
    e.createdAt = Platform::clock().now();
    std::optional<Item> stocked;
    // Expenses and payments never touch stock. A sale or purchase naming no held item is still
    // stored as an entry, just without a stock change.
    if (draft.type == EntryType::sale || draft.type == EntryType::purchase) stocked = shop_.findItemLoose(itemName);
    return run(Change::Entries | Change::Figures, [&](WriteResult& r) {
        storeEntry(e, r);
        if (stocked) {
            // Selling 3 passes -3 and buying 3 passes +3.
            db_.adjustItemStock(stocked->id, draft.type == EntryType::sale ? -draft.quantity : draft.quantity);
            r.items << stocked->id;
            r.changed |= Change::Items;
        }
        // Only these two types move the balance here, unlike addManual(): an expense or purchase
        // with a customer id keeps the id on the entry and leaves the balance as it is.
        if (given(customerId) &&
            (draft.type == EntryType::sale || draft.type == EntryType::paymentReceived)) {
            db_.adjustCustomerBalance(*customerId,
                                      draft.type == EntryType::sale ? draft.amount : -draft.amount);
            r.customers << *customerId;
            r.changed |= Change::Customers;
        }
    });
}

// Works in three passes: reduce the updates to one line per item, turn each line into a finished
// item, then write them all in one transaction. One refused quantity in the first pass stops the
// whole count before anything is written.
WriteResult Bookkeeping::applyStockCount(const QList<StockUpdate>& updates, QList<Item>& applied) {
    // One line per item: a later count of the same item replaces the earlier
    // one where it stood; lines for the same new name make one item.
    QList<StockUpdate> lines;
    // Maps an item's key to its index in lines, so a later count can overwrite the earlier one
    // without changing the order.
    QHash<QString, qsizetype> lineOf;
    for (const StockUpdate& u : updates) {
        // A count beyond the shelf's limit is clamped below; one that is not
        // a number, or below zero, is refused.
        if (!std::isfinite(u.quantity) || u.quantity < 0)
            amounts::requireQuantity(u.quantity, Sign::NonNegative, QStringLiteral("Stock count"));
        const QString name = u.name.trimmed();
        // A nameless line is skipped, but only after its quantity has passed the check above.
        if (name.isEmpty()) continue;
        // The prefixes keep ids and names from colliding. Unheld names are compared trimmed and in
        // lower case, so "Sugar" 5 followed by "sugar " 8 makes one new item with 8. A matched
        // item that is no longer held falls back to its name.
        const QString key = u.matchedItem && shop_.itemById(u.matchedItem->id)
                                ? QStringLiteral("id:") + u.matchedItem->id
                                : QStringLiteral("new:") + name.toLower();
        const auto at = lineOf.constFind(key);
        if (at != lineOf.constEnd()) {
            lines[*at] = u;
        } else {
            lineOf.insert(key, lines.size());
            lines << u;
        }
    }
    applied.clear();
    if (lines.isEmpty()) return WriteResult{};

    struct Write {
        Item item;
        bool isNew = false;
        std::optional<QString> unit;  // the unit to store; none keeps the stored one
    };
    QList<Write> writes;
    for (const StockUpdate& u : lines) {
        // The count replaces the stock and is not added to it; 1200000 is stored as 999999.
        const double counted = std::clamp(u.quantity, 0.0, kMaxCountedStock);
        const QString unit = u.unit.trimmed();
        const bool unitSaid = u.unitSpoken && !unit.isEmpty();
        const Item* held = u.matchedItem ? shop_.itemById(u.matchedItem->id) : nullptr;
        Write w;
        if (held) {
            w.item = *held;
            w.item.stock = counted;
            // A held item changes its unit only when one was spoken. A new item, further down,
            // takes whatever unit the line carries, or "pc" when it has none.
            if (unitSaid) {
                w.item.unit = unit;
                w.unit = unit;
            }
        } else {
            // No item of that name (or one deleted since the count was read):
            // a new one.
            w.isNew = true;
            w.item.id = ids::micro(QString::fromLatin1(ids::kItem));
            w.item.businessId = shop_.businessId();
            w.item.name = u.name.trimmed();
            w.item.rate = 0;
            w.item.purchaseRate = 0;
            w.item.gstRate = 18;
            w.item.stock = counted;
            w.item.reorderThreshold = 0;
            w.item.unit = unit.isEmpty() ? QStringLiteral("pc") : unit;
        }
        writes << w;
    }
    WriteResult result = run(Change::Items, [&](WriteResult& r) {
        for (const Write& w : writes) {
            if (w.isNew) {
                db_.addItem(w.item);
                r.reload |= Change::Items;  // a new name takes its place in the list
            } else {
                // Held items are reported by id so that the list can follow them in place; new
                // ones are covered by the reload flag instead.
                db_.setCountedStock(w.item.id, w.item.stock, w.unit);
                r.items << w.item.id;
            }
        }
    });
    // Filled only after the transaction has succeeded; if it throws, applied stays empty.
    for (const Write& w : writes) applied << w.item;
    return result;
}

// Saves an invoice by replacing, and takes the stored forms of the invoice, entry and lines from
// the billing service. storedLines may be null; it is assigned inside the transaction, so use it
// only when the call returns normally.
WriteResult Bookkeeping::saveInvoice(const Invoice& invoice, const InvoiceLines& lines, InvoiceLines* storedLines) {
    return run(Change::Invoices | Change::Entries | Change::Figures, [&](WriteResult& r) {
        const StoredInvoice s = billing_.storeInvoice(invoice, lines, WriteMode::Replace);
        r.invoice = s.invoice;
        r.entry = s.entry;
        r.customers = s.movedCustomers;
        // Customers and items are flagged only when the invoice moved some, so untouched lists are
        // not announced as changed.
        if (!s.movedCustomers.isEmpty()) r.changed |= Change::Customers;
        r.items = s.movedItems;
        if (!s.movedItems.isEmpty()) r.changed |= Change::Items;
        if (storedLines) *storedLines = s.lines;
    });
}

WriteResult Bookkeeping::issueInvoice(const Bill& bill, StoredInvoice& issued) {
    // Tested before the transaction because the business is dereferenced inside it.
    if (!shop_.business()) throw std::logic_error("an invoice needs an active business");
    return run(Change::Invoices | Change::Entries | Change::Figures, [&](WriteResult& r) {
        // Runs inside the transaction because the invoice number is taken there, together with the
        // store. As with storedLines, issued counts only once the call has returned.
        issued = billing_.issueInvoice(*shop_.business(), bill, shop_.items());
        r.invoice = issued.invoice;
        r.entry = issued.entry;
        r.customers = issued.movedCustomers;
        if (!issued.movedCustomers.isEmpty()) r.changed |= Change::Customers;
        r.items = issued.movedItems;
        if (!issued.movedItems.isEmpty()) r.changed |= Change::Items;
    });
}

WriteResult Bookkeeping::saveCustomer(const Customer& c) {
    // A balance may have either sign, but a credit limit may not be below zero.
    amounts::requireMoney(c.balance, Sign::Any, QStringLiteral("Customer"));
    amounts::requireMoney(c.creditLimit, Sign::NonNegative, QStringLiteral("Customer"));
    const WriteMode mode = holds(shop_.customers(), c.id) ? WriteMode::Replace : WriteMode::Insert;
    return run(Change::Customers, [&](WriteResult& r) {
        if (mode == WriteMode::Insert)
            db_.addCustomer(c);
        else
            db_.saveCustomer(c);
        r.reload |= Change::Customers;
    });
}

// Stores the balance exactly as passed in, so a caller holding an older copy must refresh it
// first, as recordSupplierPayment() does.
WriteResult Bookkeeping::saveSupplier(const Supplier& s) {
    amounts::requireMoney(s.balance, Sign::Any, QStringLiteral("Supplier"));
    const WriteMode mode = holds(shop_.suppliers(), s.id) ? WriteMode::Replace : WriteMode::Insert;
    return run(Change::Suppliers, [&](WriteResult& r) {
        if (mode == WriteMode::Insert)
            db_.addSupplier(s);
        else
            db_.saveSupplier(s);
        r.reload |= Change::Suppliers;
    });
}

WriteResult Bookkeeping::saveItem(const Item& i) {
    checkItem(i);
    // Decided from the held items before the transaction opens: an id not among them is inserted
    // as new.
    const WriteMode mode = shop_.itemById(i.id) ? WriteMode::Replace : WriteMode::Insert;
    return run(Change::Items, [&](WriteResult& r) {
        if (mode == WriteMode::Insert)
            db_.addItem(i);
        else
            db_.saveItem(i);
        r.reload |= Change::Items;
    });
}

// Sends only the difference, which may be negative, and never a total computed from the cached
// item, so repeated steps add up on the stored stock.
WriteResult Bookkeeping::stepItemStock(const QString& id, double delta) {
    amounts::requireQuantity(delta, Sign::Any, QStringLiteral("Stock"));
    return run(Change::Items, [&](WriteResult& r) {
        db_.stepItemStock(id, delta);
        r.items << id;
    });
}

WriteResult Bookkeeping::deleteItem(const QString& id) {
    return run(Change::Items, [&](WriteResult& r) {
        db_.deleteItem(id);
        // The deleted row can't be followed by its id, so the whole list is marked for reading
        // again.
        r.reload |= Change::Items;
    });
}

// Makes a new item with zero rates and stock, to be filled in later. The fresh id is not among the
// held items, so saveItem() inserts it, after checking the GST rate taken from the match.
WriteResult Bookkeeping::saveItemFromHsn(const HsnMatch& match, const QString& name, Item& saved) {
    Item i;
    i.id = ids::micro(QString::fromLatin1(ids::kItem));
    i.businessId = shop_.businessId();
    i.name = name;
    // An empty code leaves the item's hsn at its default.
    if (!match.code.isEmpty()) i.hsn = match.code;
    i.gstRate = match.gstRate;
    i.rate = 0;
    i.purchaseRate = 0;
    i.stock = 0;
    i.reorderThreshold = 0;
    i.unit = QStringLiteral("pc");
    WriteResult r = saveItem(i);
    // Reached only when the save succeeded; on a throw the caller's item is left untouched.
    saved = i;
    return r;
}

}  // namespace tijorix
