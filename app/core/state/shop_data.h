#pragma once

#include "db/db_service.h"
#include "records/business.h"
#include "records/invoice.h"
#include "records/item.h"
#include "records/ledger_entry.h"
#include "records/notices.h"
#include "records/party.h"
#include "records/period_figures.h"
#include "state/change_set.h"
#include "state/item_lookup.h"
#include "state/shop_snapshot.h"

#include <memory>

#include <QDate>
#include <QList>
#include <QStringList>
#include <exception>
#include <optional>

namespace tijorix {

struct WriteResult;

// The active business and the in-memory copies of its lists: the figures,
// the newest entries and invoices, and every customer, supplier and item.
//
// A list is read from the file only when its table was written since it was
// last read (the write counters of DbService::listVersions, bumped by
// triggers whoever writes). After an operation of this app the records it
// changed are updated in place: the customer whose balance moved is read
// back alone, the new entry goes to the head of the recent list, and so on.
class ShopData {
public:
    static constexpr int kRecent = 100;  // entries and invoices held

    explicit ShopData(DbService& db);

    const std::optional<Business>& business() const { return business_; }
    void setBusiness(std::optional<Business> business) { business_ = std::move(business); }
    // The active business's id, or "my_business" when none is loaded.
    QString businessId() const;

    const std::optional<DashboardStats>& stats() const { return stats_; }
    const SalesTrend& salesTrend() const { return salesTrend_; }
    // Today, this month and the same days of last month, and the invoice
    // counts and sums: read in SQL whenever entries or invoices were written
    // or the day turned.
    const PeriodFigures& periodFigures() const { return period_; }
    const QList<LedgerEntry>& recentEntries() const { return recentEntries_; }
    const QList<Customer>& customers() const { return customers_; }
    const QList<Supplier>& suppliers() const { return suppliers_; }
    const QList<Item>& items() const { return items_; }
    const QList<Invoice>& invoices() const { return invoices_; }
    // The sector counters' records of the business (tickets, batches,
    // patients, job cards ...), read whole whenever any of their tables was
    // written.
    const SectorRecords& sectorRecords() const { return sectors_; }

    QList<Item> lowStockItems() const;
    // The first item whose name, trimmed and lower-cased, equals the given
    // one trimmed and lower-cased.
    std::optional<Item> findItemExact(const QString& name) const;
    // The first item whose lower-cased name contains the lower-cased given
    // name or is contained in it; an empty name matches nothing.
    std::optional<Item> findItemLoose(const QString& name) const;
    // The item a spoken stock-count line names: the exact name, else a name
    // containing it or contained in it, else the first name containing one
    // of its words longer than two characters (in the order spoken).
    std::optional<Item> matchSpokenItem(const QString& spokenName) const;
    // The item held with this id, none when the list has no such item.
    const Item* itemById(const QString& id) const;

    // Reads what was written since it was last read (by anyone), in the order
    // figures, entries, customers, suppliers, items, invoices, trend, period
    // figures. A failed read is logged and kept as readError(); it and the
    // reads after it keep their previous contents and are tried again next
    // time. Returns the lists it read.
    Changes refresh();
    // The failure of the last refresh(), none when it read everything it
    // had to: a damaged page or an unreadable table must not pass for an
    // empty list.
    std::exception_ptr readError() const { return readError_; }
    // Follows a committed operation of this app: the records it changed in
    // place when the lists held were current just before it, then whatever
    // else is out of date. Returns the lists that changed.
    Changes apply(const WriteResult& write);
    // Forgets the business and every list (sign-out).
    void clear();

    // Reads the business (falling back to the first stored one, as
    // DbService::getBusiness does), gives it the entries stored without a
    // business, and reads every list refresh() reads, on `db`, which may be a
    // connection of another thread. Throws what the database throws.
    static ShopSnapshot read(DbService& db, const QString& businessId, const QDate& today);
    // Takes the business and the lists of a snapshot as if refresh() had read
    // them on this object's connection, then reads whatever was written
    // since the snapshot. Returns the lists that changed (all of them).
    Changes adopt(ShopSnapshot snapshot);

private:
    void setItems(QList<Item> items);
    bool placeEntry(const LedgerEntry& written);
    bool placeInvoice(const Invoice& written);
    bool reloadCustomers(const QStringList& ids);
    bool reloadSuppliers(const QStringList& ids);
    bool reloadItems(const QStringList& ids);

    DbService& db_;
    std::exception_ptr readError_;
    std::optional<Business> business_;
    std::optional<DashboardStats> stats_;
    SalesTrend salesTrend_;
    PeriodFigures period_;
    QList<LedgerEntry> recentEntries_;
    QList<Customer> customers_;
    QList<Supplier> suppliers_;
    QList<Item> items_;
    // Built when first asked after the list changed.
    const ItemLookup& itemLookup() const;
    mutable std::unique_ptr<ItemLookup> itemLookup_;
    QList<Invoice> invoices_;
    SectorRecords sectors_;

    // The write counters as of the lists held, and for which business; the
    // figures follow entries and invoices, the trend entries and the day.
    DbService::ListVersions read_;
    QString readFor_;
    qint64 statsEntries_ = -1;
    qint64 statsInvoices_ = -1;
    qint64 trendEntries_ = -1;
    QDate trendDay_;
    qint64 periodEntries_ = -1;
    qint64 periodInvoices_ = -1;
};

}  // namespace tijorix
