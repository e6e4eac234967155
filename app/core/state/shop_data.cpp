/*
 * Caches the active business's lists and figures and keeps them in step with the database through
 * its write counters. A snapshot made by read() is taken over by adopt(), and later writes go
 * through apply(), which patches a list where it can. Both end in refresh(), which rereads
 * whatever has a counter that no longer matches. A cached part and its counter must therefore
 * change together: a counter moved without its data would hide the change.
 */
#include "state/shop_data.h"

#include "db/period_figures_reader.h"
#include "db/sector_repository.h"
#include "foundation/ids.h"
#include "foundation/log.h"
#include "platform/clock.h"
#include "platform/platform.h"
#include "state/write_result.h"

#include <QRegularExpression>

#include <algorithm>

namespace tijorix {

namespace {

// A negative counter is never taken as fresh, even when both sides are -1, so the data is read
// again.
bool stale(qint64 now, qint64 held) { return now < 0 || now != held; }

// The first day of the sales trend: 30 days back, or the first of the month
// when that is earlier.
QDate trendFrom(const QDate& today) { return std::min(today.addDays(-29), QDate(today.year(), today.month(), 1)); }

template <typename T>
int indexOfId(const QList<T>& list, const QString& id) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == id) return i;
    return -1;
}

// Places a record in a list ordered newest first by `when`, replacing the
// one of the same id. Among equal times the newest write comes first, as the
// file's index returns them. False when the list can no longer tell what
// its last rows are (a row left a full list).
template <typename T, typename When, typename Id>
bool placeNewestFirst(QList<T>& list, const T& record, bool ours, When when, Id id, int limit) {
    const bool wasFull = list.size() >= limit;
    for (int i = 0; i < list.size(); ++i)
        if (id(list.at(i)) == id(record)) {
            // The old row goes first, so that the search for the new place does not meet it and a
            // changed time can move the record.
            list.removeAt(i);
            break;
        }
    if (ours) {
        // The comparison is strict, so with times 9, 7, 7 and 5 a record at 7 stops at index 1,
        // ahead of its equals.
        int at = 0;
        while (at < list.size() && when(list.at(at)) > when(record)) ++at;
        if (at < limit) {
            list.insert(at, record);
            while (list.size() > limit) list.removeLast();
        }
    }
    // Only a row removed from a full list and not put back gives false. With a limit of 3, two
    // rows remain and the one that should move up is known only to the database. A list that was
    // not full has no such row waiting.
    return !(wasFull && list.size() < limit);
}

}  // namespace

ShopData::ShopData(DbService& db) : db_(db) {}

QString ShopData::businessId() const {
    return business_ ? business_->id : QString::fromLatin1(ids::kNoBusiness);
}

QList<Item> ShopData::lowStockItems() const {
    QList<Item> out;
    for (const Item& i : items_)
        if (i.isLowStock()) out << i;
    return out;
}

const ItemLookup& ShopData::itemLookup() const {
    // Built at the first search after the items were replaced, so a reload nobody searches costs
    // nothing.
    if (!itemLookup_) itemLookup_ = std::make_unique<ItemLookup>(items_);
    return *itemLookup_;
}

// The pointer leads into items_ and must not be kept past the next call that changes the list.
const Item* ShopData::itemById(const QString& id) const {
    const int at = itemLookup().indexOfId(id);
    return at < 0 ? nullptr : &items_.at(at);
}

std::optional<Item> ShopData::findItemExact(const QString& name) const {
    const int i = itemLookup().exact(name.trimmed().toLower());
    if (i < 0) return std::nullopt;
    return items_.at(i);
}

std::optional<Item> ShopData::findItemLoose(const QString& name) const {
    const int i = itemLookup().loose(name.toLower());
    if (i < 0) return std::nullopt;
    return items_.at(i);
}

// Tries the strictest match first. With an item "Rice bag", the spoken "basmati rice" fails the
// exact match and the loose one, since neither name contains the other; then "basmati" finds
// nothing and "rice" finds the item.
std::optional<Item> ShopData::matchSpokenItem(const QString& spokenName) const {
    const QString key = spokenName.trimmed().toLower();
    if (key.isEmpty()) return std::nullopt;
    if (auto exact = findItemExact(key)) return exact;
    if (auto loose = findItemLoose(key)) return loose;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : key.split(blanks, Qt::SkipEmptyParts)) {
        // Words of one or two characters occur inside too many names to identify an item.
        if (word.size() <= 2) continue;
        const int i = itemLookup().containing(word);
        if (i >= 0) return items_.at(i);
    }
    return std::nullopt;
}

void ShopData::setItems(QList<Item> items) {
    items_ = std::move(items);
    // The look-up holds names and positions of the previous list, so it must go whenever the list
    // is replaced.
    itemLookup_.reset();
}

void ShopData::clear() {
    business_.reset();
    stats_.reset();
    salesTrend_ = {};
    period_ = {};
    recentEntries_ = {};
    customers_ = {};
    suppliers_ = {};
    setItems({});
    invoices_ = {};
    sectors_ = {};
    read_ = {};
    readFor_.clear();
    // With -1 held, stale() is true for whatever counter comes next, so the figures are read
    // again.
    statsEntries_ = statsInvoices_ = trendEntries_ = periodEntries_ = periodInvoices_ = -1;
    trendDay_ = {};
    readError_ = nullptr;
}

Changes ShopData::refresh() {
    const QString bid = businessId();
    Changes got;
    readError_ = nullptr;
    try {
        // The counters are taken before the lists. A write landing in between leaves an older
        // counter beside newer rows, which costs one more reading; taken afterwards, the counter
        // would hide that write.
        const DbService::ListVersions now = db_.listVersions();
        // Counters held for another business or connection say nothing about the present lists, so
        // all of them are dropped and everything below is read again.
        if (readFor_ != bid || read_.connection != now.connection) {
            read_ = DbService::ListVersions{};
            statsEntries_ = statsInvoices_ = trendEntries_ = periodEntries_ = periodInvoices_ = -1;
            readFor_ = bid;
        }
        read_.connection = now.connection;
        // The figures have counters of their own, apart from those of the lists, because they
        // depend on both entries and invoices and a list patched in place does not bring them up
        // to date.
        if (!stats_ || stale(now.entries, statsEntries_) || stale(now.invoices, statsInvoices_)) {
            stats_ = db_.getStats(bid);
            statsEntries_ = now.entries;
            statsInvoices_ = now.invoices;
            got |= Change::Figures;
        }
        if (stale(now.entries, read_.entries)) {
            recentEntries_ = db_.getRecentEntries(bid, kRecent);
            // Set only after the read has returned: if it throws, the old counter stays and the
            // next refresh tries again.
            read_.entries = now.entries;
            got |= Change::Entries;
        }
        if (stale(now.customers, read_.customers)) {
            customers_ = db_.getCustomers(bid);
            read_.customers = now.customers;
            got |= Change::Customers;
        }
        if (stale(now.suppliers, read_.suppliers)) {
            suppliers_ = db_.getSuppliers(bid);
            read_.suppliers = now.suppliers;
            got |= Change::Suppliers;
        }
        if (stale(now.items, read_.items)) {
            setItems(db_.getItems(bid));
            read_.items = now.items;
            got |= Change::Items;
        }
        if (stale(now.invoices, read_.invoices)) {
            invoices_ = db_.getInvoices(bid, kRecent);
            read_.invoices = now.invoices;
            got |= Change::Invoices;
        }
        if (stale(now.sectors, read_.sectors)) {
            sectors_ = db_.sectors().read(bid);
            read_.sectors = now.sectors;
            got |= Change::SectorRecords;
        }
        const QDate today = Platform::clock().now().toDateTime().date();
        if (today != trendDay_ || stale(now.entries, trendEntries_)) {
            // On 31 July, 29 days back is 2 July, so the trend starts on 1 July; on 10 July it
            // starts on 11 June.
            salesTrend_ = db_.getSalesTrend(bid, trendFrom(today), today);
            trendDay_ = today;
            trendEntries_ = now.entries;
            got |= Change::Figures;
        }
        // The ledger's spans follow the entries, the invoices' sums the
        // invoices; both follow the day.
        const bool dayTurned = today != period_.today;
        // dayTurned is worked out once, before either reading, so both parts follow the same
        // answer even though they fill the same period_.
        if (dayTurned || stale(now.entries, periodEntries_)) {
            PeriodFiguresReader(db_).readLedger(period_, bid, today);
            periodEntries_ = now.entries;
            got |= Change::Figures;
        }
        if (dayTurned || stale(now.invoices, periodInvoices_)) {
            PeriodFiguresReader(db_).readInvoices(period_, bid, today);
            periodInvoices_ = now.invoices;
            got |= Change::Figures;
        }
    } catch (const std::exception& e) {
        // The lists not read yet keep their previous contents.
        debugLog(QStringLiteral("AppState refresh error: ") + QString::fromUtf8(e.what()));
        // The exception is kept, not passed on, so callers of refresh() get no throw from a failed
        // read.
        readError_ = std::current_exception();
    }
    // After a failure this still names the parts read before it, since those have already been
    // replaced.
    return got;
}

// Works only on the connection and values passed in and leaves the cached lists alone; adopt()
// puts the result in place.
ShopSnapshot ShopData::read(DbService& db, const QString& businessId, const QDate& today) {
    ShopSnapshot s;
    s.business = db.getBusiness(businessId);
    // Without a business the lists stay empty, and adopt() stops at the same condition.
    if (!s.business) return s;
    const QString bid = s.business->id;
    // Comes before the counters are taken, so that entries it changes are already counted and do
    // not make the new snapshot look stale.
    db.adoptOrphanEntries(bid);
    s.versions = db.listVersions();
    s.stats = db.getStats(bid);
    s.recentEntries = db.getRecentEntries(bid, kRecent);
    s.customers = db.getCustomers(bid);
    s.suppliers = db.getSuppliers(bid);
    s.items = db.getItems(bid);
    s.invoices = db.getInvoices(bid, kRecent);
    s.salesTrend = db.getSalesTrend(bid, trendFrom(today), today);
    s.sectors = db.sectors().read(bid);
    return s;
}

Changes ShopData::adopt(ShopSnapshot s) {
    // Clearing first also resets the counters of the parts the snapshot does not carry.
    clear();
    business_ = std::move(s.business);
    if (!business_) return Change::All;
    stats_ = s.stats;
    recentEntries_ = std::move(s.recentEntries);
    customers_ = std::move(s.customers);
    suppliers_ = std::move(s.suppliers);
    setItems(std::move(s.items));
    invoices_ = std::move(s.invoices);
    salesTrend_ = std::move(s.salesTrend);
    sectors_ = std::move(s.sectors);
    try {
        // The counters are the file's, whichever connection read them; the
        // lists now count as read on this object's connection.
        read_ = s.versions;
        // Without this connection's own number, refresh() would see a foreign connection and read
        // every list a second time.
        read_.connection = db_.listVersions().connection;
        readFor_ = businessId();
        statsEntries_ = trendEntries_ = s.versions.entries;
        statsInvoices_ = s.versions.invoices;
        // The day the trend was made for, not the present one: if midnight has passed since,
        // refresh() makes it anew.
        trendDay_ = salesTrend_.today;
    } catch (const std::exception& e) {
        // Left unread: the next refresh reads everything again.
        debugLog(QStringLiteral("AppState refresh error: ") + QString::fromUtf8(e.what()));
        read_ = {};
        readFor_.clear();
    }
    // Reads the period figures, which the snapshot lacks, and anything written since its counters
    // were taken.
    refresh();
    return Change::All;
}

Changes ShopData::apply(const WriteResult& w) {
    const QString bid = businessId();
    // In place only when the list held was the file's just before the write
    // (same business, same connection, nobody else wrote it meanwhile).
    const bool current = readFor_ == bid && read_.connection == w.before.connection;
    auto inPlace = [&](Change c, qint64 held, qint64 before) {
        // With 12 held and 12 before the write, the list lacks only this write and can be patched.
        // With 12 held and 13 before it, another write is missing too, so the list is left for
        // refresh() to read whole.
        return current && w.changed.testFlag(c) && !w.reload.testFlag(c) && held >= 0 && held == before;
    };
    try {
        // The conditions run left to right, so the list is touched only once it is known to be
        // current, and its counter moves only when the placing succeeded. The counters of the
        // figures stay behind, which makes refresh() compute those again.
        if (inPlace(Change::Entries, read_.entries, w.before.entries) && w.entry &&
            placeEntry(*w.entry))
            read_.entries = w.after.entries;
        if (inPlace(Change::Customers, read_.customers, w.before.customers) && reloadCustomers(w.customers))
            read_.customers = w.after.customers;
        if (inPlace(Change::Suppliers, read_.suppliers, w.before.suppliers) && reloadSuppliers(w.suppliers))
            read_.suppliers = w.after.suppliers;
        if (inPlace(Change::Items, read_.items, w.before.items) && reloadItems(w.items))
            read_.items = w.after.items;
        if (inPlace(Change::Invoices, read_.invoices, w.before.invoices) && w.invoice && placeInvoice(*w.invoice))
            read_.invoices = w.after.invoices;
    } catch (const std::exception& e) {
        // The list being patched has not had its counter moved, so the refresh below reads it
        // whole, even if some of its rows were already replaced.
        debugLog(QStringLiteral("AppState update error: ") + QString::fromUtf8(e.what()));
    }
    // The figures, and whatever could not be followed in place.
    return w.changed | refresh();
}

bool ShopData::placeEntry(const LedgerEntry& written) {
    // As the file gives it back (times kept to the millisecond).
    const LedgerEntry entry = LedgerEntry::fromRow(written.toRow());
    // An entry of another business is not inserted, and a row with its id is taken out of the
    // list.
    return placeNewestFirst(
        recentEntries_, entry, entry.businessId == businessId(), [](const LedgerEntry& e) { return e.createdAt; },
        [](const LedgerEntry& e) { return e.id.value_or(QString()); }, kRecent);
}

bool ShopData::placeInvoice(const Invoice& written) {
    const Invoice invoice = Invoice::fromRow(written.toRow());
    return placeNewestFirst(
        invoices_, invoice, invoice.businessId == businessId(), [](const Invoice& i) { return i.invoiceDate; },
        [](const Invoice& i) { return i.id; }, kRecent);
}

// The rows whose balance or stock moved are read back alone; their names did
// not change, so they keep their places.
bool ShopData::reloadCustomers(const QStringList& ids) {
    for (const QString& id : ids) {
        const int at = indexOfId(customers_, id);
        const auto row = db_.getCustomer(id);
        // A missing row, a changed name or a customer new to the list may alter the order or the
        // length, so false asks for a full reread. An id neither listed here nor belonging to this
        // business is skipped.
        if (at < 0 || !row || row->name != customers_.at(at).name) {
            if (at < 0 && (!row || row->businessId != businessId())) continue;  // not one of ours
            return false;
        }
        customers_[at] = *row;
    }
    return true;
}

bool ShopData::reloadSuppliers(const QStringList& ids) {
    for (const QString& id : ids) {
        const int at = indexOfId(suppliers_, id);
        const auto row = db_.getSupplier(id);
        // A supplier deleted from the database but still listed ends in false as well, and leaves
        // the list through the full reread.
        if (at < 0 || !row || row->name != suppliers_.at(at).name) {
            if (at < 0 && (!row || row->businessId != businessId())) continue;
            return false;
        }
        suppliers_[at] = *row;
    }
    return true;
}

bool ShopData::reloadItems(const QStringList& ids) {
    for (const QString& id : ids) {
        // Names and places stay, so the look-ups stay true.
        const int at = itemLookup().indexOfId(id);
        const auto row = db_.getItem(id);
        // A renamed item would leave the look-up answering to its old name, so it too is left to
        // the full reread, where setItems drops the look-up.
        if (at < 0 || !row || row->name != items_.at(at).name) {
            if (at < 0 && (!row || row->businessId != businessId())) continue;
            return false;
        }
        // Written straight into the list, because going through setItems would throw away a
        // look-up that still fits.
        items_[at] = *row;
    }
    return true;
}

}  // namespace tijorix
