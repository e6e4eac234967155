#include "state/bookkeeping.h"

#include "ai/draft_entry.h"
#include "billing/billing_service.h"
#include "billing/hsn_match.h"
#include "db/db_service.h"
#include "foundation/ids.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/shop_data.h"

#include <stdexcept>

namespace tijorix {

namespace {

QString voucherNow() {
    return QStringLiteral("V-") + QString::number(Platform::clock().now().millis() % 10000);
}

bool given(const std::optional<QString>& id) { return id && !id->isEmpty(); }

}  // namespace

Bookkeeping::Bookkeeping(DbService& db, BillingService& billing, const ShopData& shop)
    : db_(db), billing_(billing), shop_(shop) {}

WriteResult Bookkeeping::run(Changes changed, const std::function<void(WriteResult&)>& writes) {
    WriteResult r;
    r.changed = changed;
    db_.inTransaction([&] {
        r.before = db_.listVersions();
        writes(r);
        r.after = db_.listVersions();
    });
    return r;
}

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
            db_.adjustCustomerBalance(*customerId, type == EntryType::sale ? amount : -amount);
            r.customers << *customerId;
            r.changed |= Change::Customers;
        }
        if (given(supplierId)) {
            db_.adjustSupplierBalance(*supplierId, type == EntryType::purchase ? amount : -amount);
            r.suppliers << *supplierId;
            r.changed |= Change::Suppliers;
        }
    });
}

WriteResult Bookkeeping::recordSupplierPayment(const Supplier& supplier, double amount) {
    WriteResult out;
    // The supplier save and the payment are one operation: a nested
    // transaction here is a savepoint of the outer one.
    db_.inTransaction([&] {
        const WriteResult saved = saveSupplier(supplier);
        out = addManual(EntryType::expense, QStringLiteral("Vendor Payment: ") + supplier.name,
                        QStringLiteral("supplier_payment"), amount, std::nullopt, supplier.id);
        out.before = saved.before;
        out.changed |= saved.changed;
        out.reload |= saved.reload;
    });
    return out;
}

WriteResult Bookkeeping::commitEntry(const DraftEntry& draft, const std::optional<QString>& customerId) {
    const QString itemName = draft.item;
    if (draft.type == EntryType::inventoryAdd) {
        const auto found = shop_.findItemExact(itemName);
        Item i;
        if (found) {
            // An absolute value from the item held: the rest of the row stays.
            i = *found;
            i.stock = i.stock + draft.quantity;
            if (draft.rate > 0) i.rate = draft.rate;
            if (!draft.unit.isEmpty()) i.unit = draft.unit;
        } else {
            const double price = draft.rate > 0 ? draft.rate : draft.amount;
            i.id = ids::milli(QString::fromLatin1(ids::kItem));
            i.businessId = shop_.businessId();
            i.name = itemName;
            i.hsn = QStringLiteral("2106");
            i.rate = price;
            i.purchaseRate = 0.8 * price;
            i.gstRate = 18;
            i.stock = draft.quantity > 0 ? draft.quantity : 10;
            i.reorderThreshold = 5;
            i.unit = draft.unit;
        }
        return run(Change::Items, [&](WriteResult& r) {
            db_.saveItem(i);
            r.items << i.id;
            if (!found) r.reload |= Change::Items;  // a new name takes its place in the list
        });
    }

    if (draft.type == EntryType::stockUpdate) {
        const auto found = shop_.findItemLoose(itemName);
        if (!found) return WriteResult{};
        WriteResult r = run(Change::Items, [&](WriteResult& w) {
            db_.adjustItemStock(found->id, draft.quantity);
            w.items << found->id;
        });
        r.matchedItem = found;
        return r;
    }

    // sale, expense, purchase, paymentReceived
    LedgerEntry e;
    e.id = ids::micro(QString::fromLatin1(ids::kEntry));
    e.businessId = shop_.businessId();
    e.type = draft.type == EntryType::paymentReceived ? EntryType::sale : draft.type;
    e.amount = draft.amount;
    e.description = itemName.isEmpty() ? entryTypeName(draft.type) : itemName;
    if (draft.category && !draft.category->isEmpty())
        e.category = *draft.category;
    else
        e.category = draft.type == EntryType::sale ? QStringLiteral("sales") : QStringLiteral("general");
    e.customerId = customerId;
    e.source = QStringLiteral("voice");
    e.paymentMode = QStringLiteral("CASH");
    e.voucherNo = voucherNow();
    e.createdAt = Platform::clock().now();
    std::optional<Item> stocked;
    if (draft.type == EntryType::sale || draft.type == EntryType::purchase) stocked = shop_.findItemLoose(itemName);
    return run(Change::Entries | Change::Figures, [&](WriteResult& r) {
        storeEntry(e, r);
        if (stocked) {
            db_.adjustItemStock(stocked->id, draft.type == EntryType::sale ? -draft.quantity : draft.quantity);
            r.items << stocked->id;
            r.changed |= Change::Items;
        }
        if (given(customerId) &&
            (draft.type == EntryType::sale || draft.type == EntryType::paymentReceived)) {
            db_.adjustCustomerBalance(*customerId,
                                      draft.type == EntryType::sale ? draft.amount : -draft.amount);
            r.customers << *customerId;
            r.changed |= Change::Customers;
        }
    });
}

WriteResult Bookkeeping::saveInvoice(const Invoice& invoice, const InvoiceLines& lines, InvoiceLines* storedLines) {
    return run(Change::Invoices | Change::Entries | Change::Figures, [&](WriteResult& r) {
        const StoredInvoice s = billing_.storeInvoice(invoice, lines);
        r.invoice = s.invoice;
        r.entry = s.entry;
        r.customers = s.movedCustomers;
        if (!s.movedCustomers.isEmpty()) r.changed |= Change::Customers;
        if (storedLines) *storedLines = s.lines;
    });
}

WriteResult Bookkeeping::issueInvoice(const Bill& bill, StoredInvoice& issued) {
    if (!shop_.business()) throw std::logic_error("an invoice needs an active business");
    return run(Change::Invoices | Change::Entries | Change::Figures, [&](WriteResult& r) {
        issued = billing_.issueInvoice(*shop_.business(), bill, shop_.items());
        r.invoice = issued.invoice;
        r.entry = issued.entry;
        r.customers = issued.movedCustomers;
        if (!issued.movedCustomers.isEmpty()) r.changed |= Change::Customers;
    });
}

WriteResult Bookkeeping::saveCustomer(const Customer& c) {
    return run(Change::Customers, [&](WriteResult& r) {
        db_.saveCustomer(c);
        r.reload |= Change::Customers;
    });
}

WriteResult Bookkeeping::saveSupplier(const Supplier& s) {
    return run(Change::Suppliers, [&](WriteResult& r) {
        db_.saveSupplier(s);
        r.reload |= Change::Suppliers;
    });
}

WriteResult Bookkeeping::saveItem(const Item& i) {
    return run(Change::Items, [&](WriteResult& r) {
        db_.saveItem(i);
        r.reload |= Change::Items;
    });
}

WriteResult Bookkeeping::deleteItem(const QString& id) {
    return run(Change::Items, [&](WriteResult& r) {
        db_.deleteItem(id);
        r.reload |= Change::Items;
    });
}

WriteResult Bookkeeping::saveItemFromHsn(const HsnMatch& match, const QString& name, Item& saved) {
    Item i;
    i.id = ids::micro(QString::fromLatin1(ids::kItem));
    i.businessId = shop_.businessId();
    i.name = name;
    if (!match.code.isEmpty()) i.hsn = match.code;
    i.gstRate = match.gstRate;
    i.rate = 0;
    i.purchaseRate = 0;
    i.stock = 0;
    i.reorderThreshold = 0;
    i.unit = QStringLiteral("pc");
    WriteResult r = saveItem(i);
    saved = i;
    return r;
}

}  // namespace tijorix
